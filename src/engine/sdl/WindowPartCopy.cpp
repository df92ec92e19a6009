#include "engine/sdl/WindowPartCopy.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

// Last: Xlib defines names (None, Success, Window) that would clash with the engine's.
#if defined(MAHJONG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine {

namespace {

// The GL library's function under `name`, as a pointer of type F (null when it has none).
template <typename F>
F GlFunction(const char* name) {
    void* address = SDL_GL_GetProcAddress(name);
    F f = nullptr;
    static_assert(sizeof(f) == sizeof(address));
    std::memcpy(&f, &address, sizeof(f));
    return f;
}

// Whether the space-separated list names the extension.
bool ListsExtension(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const std::size_t end = list.find(' ');
        if (list.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

WindowPartCopy WindowPartCopy::ForCurrentContext() {
    WindowPartCopy parts;
#if defined(MAHJONG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr || std::string_view(video) != "x11" ||
        SDL_GL_GetCurrentContext() == nullptr)
        return parts;
    // Through the GL library SDL loaded, so that this works for whichever it picked; the
    // names are asked for only where the context is GLX (an EGL context has no GLX display).
    const auto currentDisplay = GlFunction<Display* (*)()>("glXGetCurrentDisplay");
    const auto extensions = GlFunction<const char* (*)(Display*, int)>("glXQueryExtensionsString");
    const auto currentDrawable = GlFunction<CurrentDrawable>("glXGetCurrentDrawable");
    if (currentDisplay == nullptr || extensions == nullptr || currentDrawable == nullptr) {
        return parts;
    }
    Display* display = currentDisplay();
    if (display == nullptr) return parts;
    const char* list = extensions(display, XDefaultScreen(display));
    // The function exists in the library whether or not the driver does the copy (then it
    // silently does nothing), so the extension must be listed for the screen.
    if (list == nullptr || !ListsExtension(list, "GLX_MESA_copy_sub_buffer")) return parts;
    const auto copy = GlFunction<CopySubBuffer>("glXCopySubBufferMESA");
    const unsigned long drawable = currentDrawable();
    if (copy == nullptr || drawable == 0) return parts;
    parts.display_ = display;
    parts.drawable_ = drawable;
    parts.currentDrawable_ = currentDrawable;
    parts.copy_ = copy;
#endif
    return parts;
}

bool WindowPartCopy::Copy(std::span<const PixelRect> parts, int drawableHeight) const {
    if (copy_ == nullptr || currentDrawable_() != drawable_) return false;
    for (const PixelRect& r : parts) {
        if (r.width <= 0 || r.height <= 0) continue;
        // The window's rows count from the bottom.
        copy_(display_, drawable_, r.x, drawableHeight - r.y - r.height, r.width, r.height);
    }
    return true;
}

}  // namespace engine
