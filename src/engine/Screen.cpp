/*
 * Keeps the screen's size at zero or above and hands resolution requests to the handler if one is
 * set; the stored size and full-screen flag then wait for its report.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace engine {

float Screen::aspect() const {
    return width_ > 0 && height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_)
                                     : 1.0f;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (handler_) {
        handler_(width, height, fullScreen);
        return;
    }
    SetSize(width, height);
    fullScreen_ = fullScreen;
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

}  // namespace engine
