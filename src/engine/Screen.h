#pragma once

#include <functional>
#include <utility>

namespace engine {

// The screen (or window) the game draws on, in pixels. Screen coordinates everywhere in the
// engine have their origin at the bottom-left corner, x to the right and y upwards, so a
// point (x, y) means the same on screen and in a camera's view; backends flip the y of their
// window events. The world owns one screen; the backend keeps its size up to date.
class Screen {
  public:
    // Carries out a resolution request; it reports the size that results through SetSize.
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;

    Screen() = default;
    Screen(int width, int height) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    bool fullScreen() const { return fullScreen_; }
    // width / height; 1 for an empty screen.
    float aspect() const;

    // Asks for a resolution. Without a handler the size changes at once.
    void SetResolution(int width, int height, bool fullScreen);
    void SetResolutionHandler(ResolutionHandler handler) { handler_ = std::move(handler); }

    // Backends: the size and density the screen really has.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    void SetFullScreenFlag(bool fullScreen) { fullScreen_ = fullScreen; }

  private:
    int width_ = 1280;
    int height_ = 720;
    float dpi_ = 96;
    bool fullScreen_ = false;
    ResolutionHandler handler_;
};

}  // namespace engine
