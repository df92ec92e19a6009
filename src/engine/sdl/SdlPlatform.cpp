/*
 * Runs the engine's window, input, clock and full-screen switching on SDL2. Create brings up
 * video, window, renderer, text and audio in that order, and Impl owns them and takes them down in
 * reverse. PollEvents and WaitEvents pass SDL events through Handle, which has Translate append
 * the engine's event and then acts itself on the full-screen keys. Pointer, wheel and touch
 * positions leave here in drawable pixels, whatever units SDL gave them in. The renderer must
 * exist before events are translated, because it supplies that pixel size.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/headless/HeadlessAudioDevice.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlRenderDevice.h"
#include "engine/sdl/SdlTextRasterizer.h"
// Last: Xlib defines names (None, Success, Window) that would clash with the engine's.
#if defined(MAHJONG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

namespace {

// The window starts at this share of the usable desktop, 16:9, and cannot shrink below the
// minimum (the board gets unreadable).
constexpr float kDesktopShare = 0.8f;
constexpr int kMinWidth = 480;
constexpr int kMinHeight = 270;

// Goes by the symbol the keyboard layout gives, not by the key's place. Letters and digits are
// mapped by offset, so Key must keep A to Z and Num0 to Num9 in unbroken order: SDLK_d is 3 past
// SDLK_a and becomes Key::A + 3.
Key TranslateKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    }
    switch (sym) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_F11:
            return Key::F11;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        default:
            return Key::Unknown;
    }
}

// Loads the GL library once and keeps it for the rest of the process. GL drivers do not free
// what they allocated when they are unloaded (leak checkers then report it without names), and
// unloading and loading a driver again when a window is closed and reopened has crashed some.
void KeepGlDriverLoaded() {
    // The static runs this once, on the first call, and a failure is not tried again. Its init is
    // a further reference to the video subsystem, so the quit in ~Impl does not bring the count to
    // zero and unload the driver.
    static const bool loaded =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)loaded;
}

// Whether the window's display has someone to carry out a full-screen request. On X that is a
// window manager that supports the full-screen state; without one (a kiosk, a bare virtual
// display) SDL's request goes unanswered: SDL takes the window for full screen while it stays as
// it was. Other systems do it themselves.
bool DisplayDoesFullscreen(SDL_Window* window) {
#if defined(MAHJONG_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it has to be set first.
    SDL_VERSION(&info.version);
    // Not an X11 window (Wayland, say), or SDL cannot tell: leave full screen to SDL.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    // Atoms on the root window: the window manager's own window, and the states it supports.
    auto rootAtoms = [&](const char* name, Atom type) {
        std::vector<unsigned long> values;
        // True means only look the atom up. None then says that no client has ever used the name,
        // so the property cannot be there either.
        const Atom property = XInternAtom(display, name, True);
        if (property == None) return values;
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, property, 0, 1024, False, type, &actualType, &format,
                               &count, &after, &data) == Success &&
            actualType == type && format == 32 && data != nullptr) {
            // Xlib hands over 32-bit items as an array of long, which is 8 bytes each on 64-bit
            // Linux; reading them as 32-bit integers would give wrong atoms.
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data != nullptr) XFree(data);
        return values;
    };
    // A window manager that follows the convention puts this property on the root window, so an
    // empty answer means nobody is there to ask. It is looked up at each switch, not cached, as a
    // manager may start or quit while the game runs.
    if (rootAtoms("_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) return false;
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    const std::vector<unsigned long> supported = rootAtoms("_NET_SUPPORTED", XA_ATOM);
    return fullscreen != None &&
           std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
#else
    (void)window;
    return true;
#endif
}

// Side buttons and the like arrive as Other, so their presses are still reported.
PointerButton TranslateButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return PointerButton::Left;
        case SDL_BUTTON_MIDDLE:
            return PointerButton::Middle;
        case SDL_BUTTON_RIGHT:
            return PointerButton::Right;
        default:
            return PointerButton::Other;
    }
}

}  // namespace

struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderDevice> renderer;
    std::unique_ptr<SdlTextRasterizer> text;
    std::unique_ptr<AudioDevice> audio;
    // Set from a minimise until the restore, so that Paused and Resumed come in pairs.
    bool minimised = false;
    double counterToSeconds = 1.0;
    // Full screen done by hand where nobody does it for us: a borderless window over the
    // display, and the window's place and size to go back to.
    bool ownFullscreen = false;
    // Holds meaningful values only while ownFullscreen is set.
    SDL_Rect windowed{};

    // The renderer draws into the window, so it has to go first. This also cleans up after a
    // Create that failed halfway, when some members are still null. The quit balances the init at
    // the top of Create.
    ~Impl() {
        audio.reset();
        text.reset();
        renderer.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Window units to drawable pixels.
    Vector2 Scale() const {
        // On a high-DPI screen a window 1280 units wide may have 2560 pixels: the factor is 2, and
        // a click at x = 100 is reported at 200. A window of zero size gets a factor of 1 instead
        // of a division by zero.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const PixelSize d = renderer->DrawableSize();
        return {ww > 0 ? static_cast<float>(d.width) / ww : 1.0f,
                wh > 0 ? static_cast<float>(d.height) / wh : 1.0f};
    }

    // Appends one event or none for each SDL event; Handle relies on that when it looks only at
    // the last entry.
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.emplace_back(QuitEvent{});
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                out.emplace_back(WindowEvent{WindowEventKind::Paused});
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.emplace_back(WindowEvent{WindowEventKind::Resumed});
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // Some drivers lose what render targets held; the next frame redraws it all.
                renderer->TargetsLost();
                break;
            case SDL_WINDOWEVENT:
                TranslateWindow(e.window, out);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const Vector2 s = Scale();
                PointerEvent p;
                p.action = e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up;
                p.button = TranslateButton(e.button.button);
                p.position = {e.button.x * s.x, e.button.y * s.y};
                // SDL by default also makes mouse events out of touches, besides the finger events
                // below. The flag lets the receiver tell them apart and not count one tap twice.
                p.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                out.emplace_back(p);
                break;
            }
            case SDL_MOUSEMOTION: {
                const Vector2 s = Scale();
                PointerEvent p;
                p.action = PointerAction::Move;
                p.position = {e.motion.x * s.x, e.motion.y * s.y};
                p.delta = {e.motion.xrel * s.x, e.motion.yrel * s.y};
                p.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
                out.emplace_back(p);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // With "natural" scrolling SDL reports the wheel flipped; the sign is turned back
                // so that one direction means the same on every system.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                const Vector2 s = Scale();
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                out.emplace_back(WheelEvent{e.wheel.preciseX * flip, e.wheel.preciseY * flip,
                                            Vector2{mx * s.x, my * s.y}});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window.
                const PixelSize d = renderer->DrawableSize();
                TouchEvent t;
                t.fingerId = static_cast<std::int64_t>(e.tfinger.fingerId);
                t.phase = e.type == SDL_FINGERDOWN ? TouchEventPhase::Began
                          : e.type == SDL_FINGERUP ? TouchEventPhase::Ended
                                                   : TouchEventPhase::Moved;
                // A finger at 0.25 across a 1920-pixel drawable is at 480. Scale() is not used
                // here, as there are no window units to convert.
                t.position = {e.tfinger.x * d.width, e.tfinger.y * d.height};
                t.delta = {e.tfinger.dx * d.width, e.tfinger.dy * d.height};
                t.pressure = e.tfinger.pressure;
                out.emplace_back(t);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyEvent k;
                k.key = TranslateKey(e.key.keysym.sym);
                k.down = e.type == SDL_KEYDOWN;
                // Repeats of a held key are passed on as further key-downs; the receiver has to
                // check this flag if it wants single presses.
                k.repeat = e.key.repeat != 0;
                const Uint16 mod = e.key.keysym.mod;
                k.modifiers = {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                               (mod & KMOD_ALT) != 0};
                out.emplace_back(k);
                break;
            }
            default:
                break;
        }
    }

    void TranslateWindow(const SDL_WindowEvent& w, std::vector<PlatformEvent>& out) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.emplace_back(WindowEvent{WindowEventKind::FocusGained});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.emplace_back(WindowEvent{WindowEventKind::FocusLost});
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!minimised) out.emplace_back(WindowEvent{WindowEventKind::Paused});
                minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // Restoring from maximised is a RESTORED too; only a minimised window resumes.
                if (minimised) out.emplace_back(WindowEvent{WindowEventKind::Resumed});
                minimised = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // The event itself carries window units, so the pixel size is asked of the
                // renderer. SDL sends SIZE_CHANGED for resizes by the user and by the program
                // alike, and RESIZED on top for some of them; handling just the first avoids
                // doubles.
                const PixelSize d = renderer->DrawableSize();
                out.emplace_back(WindowEvent{WindowEventKind::Resized, d.width, d.height});
                break;
            }
            case SDL_WINDOWEVENT_EXPOSED:
                renderer->WindowExposed();
                out.emplace_back(WindowEvent{WindowEventKind::Exposed});
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // SDL normally follows the closing of the last window with SDL_QUIT, so one click
                // can yield two QuitEvents.
                out.emplace_back(QuitEvent{});
                break;
            default:
                break;
        }
    }

    void SetFullscreen(bool on) {
        // More than a shortcut: a second "on" in our own full screen would overwrite the
        // remembered window rectangle with the display's.
        if (on == IsFullscreen()) return;
        // Decided by how full screen was entered, not by asking the display again: a window
        // manager may have started since, and SDL does not know of a full screen made by hand.
        if (!on && ownFullscreen) {
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
            ownFullscreen = false;
            return;
        }
        if (on && !DisplayDoesFullscreen(window)) {
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
            SDL_Rect display{};
            // SDL gives a negative index when it cannot place the window; the first display is
            // used then. If the bounds are not to be had, the window stays untouched and
            // ownFullscreen stays false.
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) !=
                0) {
                return;
            }
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
            ownFullscreen = true;
            return;
        }
        // The DESKTOP kind covers the screen at its current resolution and does not switch the
        // video mode.
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    bool IsFullscreen() const {
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test catches it too.
        return ownFullscreen || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    void Handle(SdlPlatform& self, const SDL_Event& e, std::vector<PlatformEvent>& out) {
        const std::size_t before = out.size();
        Translate(e, out);
        // When nothing was appended, the last entry is an older event or `out` is empty. Without
        // this check, an F11 press followed by an ignored SDL event would toggle twice.
        if (out.size() == before) return;
        // Full screen is the window's business, whatever the game makes of the key.
        if (const auto* k = std::get_if<KeyEvent>(&out.back())) {
            const bool toggle = k->key == Key::F11 || (k->key == Key::Enter && k->modifiers.alt);
            // Only the first key-down counts, or holding F11 would flip the window back and forth.
            // The key event stays in `out`, so the game sees it as well.
            if (toggle && k->down && !k->repeat) self.SetFullscreen(!self.Fullscreen());
        }
    }
};

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options,
                                                 std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("No video: ") + SDL_GetError();
        return nullptr;
    }
    // A puzzle left on a still screen should not keep the display awake, and a windowed game
    // has no reason to turn the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    KeepGlDriverLoaded();
    auto impl = std::make_unique<Impl>();
    impl->counterToSeconds = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());

    int width = options.width, height = options.height;
    // One missing dimension is enough to have both worked out; 800 x 0 does not keep the 800.
    if (width <= 0 || height <= 0) {
        // These values stand in if SDL cannot tell the usable area.
        SDL_Rect usable{0, 0, 1280, 720};
        SDL_GetDisplayUsableBounds(0, &usable);
        width = static_cast<int>(usable.w * kDesktopShare);
        height = width * 9 / 16;
        // Width leads unless the height then exceeds its share. A usable 1920 x 1040 gives 1536 x
        // 864, but 864 is over 832, so the height becomes 832 and the width 832 * 16 / 9 = 1479.
        if (height > usable.h * kDesktopShare) {
            height = static_cast<int>(usable.h * kDesktopShare);
            width = height * 16 / 9;
        }
        width = std::max(width, kMinWidth);
        height = std::max(height, kMinHeight);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (impl->window == nullptr) {
        error = std::string("No window: ") + SDL_GetError();
        return nullptr;
    }
    // An explicit smaller size (tests, tools) is its own minimum.
    SDL_SetWindowMinimumSize(impl->window, std::min(kMinWidth, width),
                             std::min(kMinHeight, height));

    // Full screen once the window exists, so that it goes the way F11 goes (and comes back to
    // the size asked for).
    if (options.fullscreen) impl->SetFullscreen(true);

    impl->renderer = SdlRenderDevice::Create(impl->window, options.vsync, error);
    // Dropping `impl` here destroys the window and quits the subsystems through ~Impl.
    if (!impl->renderer) return nullptr;
    impl->text = std::make_unique<SdlTextRasterizer>();
    if (options.audio) {
        impl->audio = SdlAudioDevice::OpenOrSilent();
    } else {
        // Copied into the lambda so that the clock does not depend on Impl. It reads the same
        // counter with the same factor as Now(), so sound and game time agree.
        const double toSeconds = impl->counterToSeconds;
        impl->audio = std::make_unique<HeadlessAudioDevice>(
            [toSeconds] { return static_cast<double>(SDL_GetPerformanceCounter()) * toSeconds; });
    }
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(impl)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete; a unique_ptr cannot delete an incomplete type.
SdlPlatform::~SdlPlatform() = default;

RenderDevice& SdlPlatform::Renderer() {
    return *impl_->renderer;
}
TextRasterizer& SdlPlatform::Text() {
    return *impl_->text;
}
AudioDevice& SdlPlatform::Audio() {
    return *impl_->audio;
}

// Appends to `out` without clearing it, and goes on until SDL's queue is empty.
void SdlPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        impl_->Handle(*this, e, out);
}

// Sleeps until the first event or the timeout, then takes whatever else is queued. An SDL event
// that translates to nothing also ends the wait, so false can come back before the time is up.
bool SdlPlatform::WaitEvents(std::vector<PlatformEvent>& out, double timeoutSeconds) {
    const std::size_t before = out.size();
    SDL_Event e;
    // Rounded up: 0.4 ms would otherwise become 0, and a caller waiting for a near deadline would
    // spin. Negative timeouts count as 0, which only polls.
    const int ms = static_cast<int>(std::ceil(std::max(0.0, timeoutSeconds) * 1000.0));
    if (SDL_WaitEventTimeout(&e, ms) != 0) impl_->Handle(*this, e, out);
    PollEvents(out);
    return out.size() > before;
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
    impl_->SetFullscreen(fullscreen);
}

bool SdlPlatform::Fullscreen() const {
    return impl_->IsFullscreen();
}

bool SdlPlatform::HasVsync() const {
    return impl_->renderer->HasVsync();
}

// Counts from an arbitrary start, so only differences between two readings mean anything.
double SdlPlatform::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) * impl_->counterToSeconds;
}

void SdlPlatform::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string SdlPlatform::RendererName() const {
    return impl_->renderer->DriverName();
}

std::string SdlPlatform::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

// In window units, unlike the drawable pixels that events carry; the two differ on high-DPI
// screens.
PixelSize SdlPlatform::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

}  // namespace engine
