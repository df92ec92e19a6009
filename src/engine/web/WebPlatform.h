#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace engine {

class WebAudioDevice;
class WebRenderDevice;

struct WebPlatformOptions {
    // The page's canvas, which the page's style sizes (the whole window on a phone).
    std::string canvas = "#canvas";
    // Drawable pixels per CSS pixel at most: a phone's 3x screen draws at this density, which
    // keeps the frame's cost in bounds while text and art stay sharp.
    float maxPixelDensity = 2;
    bool audio = true;  // false: the silent stand-in, without asking the browser for sound
};

// The platform in a browser page: the canvas (sized to its CSS box times the pixel density),
// touch with phases and deltas, mouse, wheel and keys from the page, the page going to the
// background (hidden, or left) as pause, window focus as focus, the browser's back gesture as
// the Back key, full screen through the page's own request. Nothing here blocks: waiting for
// events returns at once, since the browser calls the loop once per display frame.
class WebPlatform final : public Platform {
  public:
    // Nothing, with the reason in `error`, when the canvas gives no WebGL2. No sound is not an
    // error: the platform runs silent and logs why.
    static std::unique_ptr<WebPlatform> Create(const WebPlatformOptions& options,
                                               std::string& error);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    RenderDevice& Renderer() override;
    TextRasterizer& Text() override;
    AudioDevice& Audio() override;

    void PollEvents(std::vector<PlatformEvent>& out) override;
    // The browser cannot be waited on: the same as PollEvents.
    bool WaitEvents(std::vector<PlatformEvent>& out, double timeoutSeconds) override;
    // Full screen needs a gesture: the request is carried out in the next touch, click or key.
    void SetFullscreen(bool fullscreen) override;
    bool Fullscreen() const override;
    bool HasVsync() const override { return true; }
    double Now() const override;
    void Sleep(double) override {}

    // Called when the page goes to the background or is left, after the pause event is queued:
    // the browser may freeze or end the page before another frame, so the owner of the loop
    // runs one at once (the game saves on pause).
    void SetBackgroundHandler(std::function<void()> handler) { onBackground_ = std::move(handler); }
    // The browser's audio, when the page has sound.
    WebAudioDevice* WebAudio() const { return webAudio_; }
    const WebRenderDevice& WebRenderer() const { return *renderer_; }
    float PixelDensity() const { return density_; }

    // Handlers for the browser's events (public for the C callbacks that forward them).
    struct Handlers;

  private:
    explicit WebPlatform(const WebPlatformOptions& options);
    // Sizes the canvas to its CSS box; queues a resize when the drawable changed.
    void FollowCanvasSize();
    // Inside a user gesture: start audio, carry out a waiting full-screen request.
    void Gesture();
    Vector2 ToDrawable(double cssX, double cssY) const;
    void Background(bool hidden);

    WebPlatformOptions options_;
    std::unique_ptr<WebRenderDevice> renderer_;
    std::unique_ptr<TextRasterizer> text_;
    std::unique_ptr<AudioDevice> audio_;
    WebAudioDevice* webAudio_ = nullptr;
    std::vector<PlatformEvent> pending_;
    std::map<long, Vector2> fingers_;  // last position of each finger down
    Vector2 pointer_;
    float density_ = 1;
    double cssWidth_ = 0, cssHeight_ = 0;
    bool hidden_ = false;
    bool fullscreenWanted_ = false;
    bool fullscreenPending_ = false;
    std::function<void()> onBackground_;
};

}  // namespace engine
