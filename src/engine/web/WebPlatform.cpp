/*
 * Turns the browser's events into the engine's platform events. The callbacks registered by Create
 * append to pending_, as do canvas size changes and the page's hiding and showing; PollEvents
 * brings the canvas size up to date, adds the back presses, ticks the audio and hands the queue
 * over in order. Positions go through ToDrawable, which relies on the sizes FollowCanvasSize
 * stored last. Starting audio and changing full screen need a user gesture, so Gesture does both
 * from inside the input handlers.
 */
#include "engine/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/PlatformLog.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "engine/web/WebAudioDevice.h"
#include "engine/web/WebRenderDevice.h"
#include "engine/web/WebTextRasterizer.h"

namespace {

// The back gesture of phones (and the browser's back button) leaves the page unless a history
// entry of ours is there to take it: one is pushed at start and again after each press, and
// the presses are counted for the platform to pick up.
// clang-format off
EM_JS(void, mj_back_install, (), {
    Module.mjBackPresses = 0;
    history.pushState({mahjong : true}, "");
    window.addEventListener(
        'popstate', function() {
            Module.mjBackPresses++;
            history.pushState({mahjong : true}, "");
        });
});

// Reads and clears the count in one call, so each press is handed out once. The fallback to 0
// covers a call made before mj_back_install has set the counter.
EM_JS(int, mj_back_take, (), {
    const n = Module.mjBackPresses || 0;
    Module.mjBackPresses = 0;
    return n;
});

EM_JS(void, mj_fullscreen_request, (int on), {
    try {
        if (on && !document.fullscreenElement) {
            const p = document.documentElement.requestFullscreen();
            // A refused request comes back as a rejected promise, which the surrounding try does
            // not catch; the empty handler keeps it from surfacing as an unhandled rejection. The
            // check on p is for browsers that return no promise.
            if (p && p.catch) p.catch(function(){});
        } else if (!on && document.fullscreenElement) {
            document.exitFullscreen();
        }
    } catch (e) {
    }
});

EM_JS(int, mj_fullscreen_now, (), { return document.fullscreenElement ? 1 : 0; });
// clang-format on

engine::Key KeyOfCode(std::string_view code) {
    using engine::Key;
    // The code names the key's physical place, whatever the keyboard layout. "KeyC" gives Key::A +
    // 2, which needs the letters to stand in order in Key, and the length test keeps code[3] in
    // range.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    }
    // "Digit7" gives Key::Num0 + 7, so the digits must be consecutive in Key too. Digits of the
    // number pad have other codes and end up as Unknown.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"Escape", Key::Escape},       {"BrowserBack", Key::Back}, {"F11", Key::F11},
        {"Space", Key::Space},         {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},          {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
    };
    for (const Named& n : kNamed) {
        if (n.code == code) return n.key;
    }
    // Keyboard leaves the browser's own handling in place for Unknown keys, so adding a key to the
    // table also takes it away from the browser.
    return Key::Unknown;
}

// The browser counts the middle button as 1 and the right one as 2.
engine::PointerButton ButtonOf(unsigned short button) {
    switch (button) {
        case 0:
            return engine::PointerButton::Left;
        case 1:
            return engine::PointerButton::Middle;
        case 2:
            return engine::PointerButton::Right;
        default:
            return engine::PointerButton::Other;
    }
}

}  // namespace

namespace engine {

// The C callbacks of emscripten's html5 events, each forwarding to the platform.
struct WebPlatform::Handlers {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        const TouchEventPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchEventPhase::Began
                                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchEventPhase::Moved
                                      : type == EMSCRIPTEN_EVENT_TOUCHEND
                                          ? TouchEventPhase::Ended
                                          : TouchEventPhase::Canceled;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that are merely still down; reporting those would repeat
            // their last phase.
            if (t.isChanged == EM_FALSE) continue;
            TouchEvent out;
            out.fingerId = t.identifier;
            out.phase = phase;
            out.position =
                self.ToDrawable(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            const auto last = self.fingers_.find(t.identifier);
            // A finger going from (100, 200) to (110, 195) gets the delta (10, -5). A new finger
            // has no earlier position, so its delta keeps the default.
            if (last != self.fingers_.end() && phase != TouchEventPhase::Began) {
                out.delta = {out.position.x - last->second.x, out.position.y - last->second.y};
            }
            if (phase == TouchEventPhase::Began || phase == TouchEventPhase::Moved) {
                self.fingers_[t.identifier] = out.position;
            } else {
                // Forgotten at the end or on cancel, since the browser may give the same
                // identifier to a later touch.
                self.fingers_.erase(t.identifier);
            }
            self.pending_.emplace_back(out);
        }
        // Touch end is a gesture the browser lets start audio and full screen; touch start is not.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) self.Gesture();
        return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        PointerEvent p;
        p.position =
            self.ToDrawable(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            p.action = PointerAction::Move;
            // A difference needs only the scale, not a position on the canvas: at density 2 a
            // movement of 3 becomes 6.
            const float k = self.density_;
            p.delta = {static_cast<float>(e->movementX) * k, static_cast<float>(e->movementY) * k};
        } else {
            p.action = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerAction::Down : PointerAction::Up;
            p.button = ButtonOf(e->button);
        }
        // Kept for Wheel, which reports its events at the last mouse position.
        self.pointer_ = p.position;
        self.pending_.emplace_back(p);
        // Moving the mouse does not count as a gesture for the browser; pressing and releasing do.
        if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) self.Gesture();
        return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
    }

    // Scrolling down by 100 pixels or by 3 lines both come out as -1 notch.
    static EM_BOOL Wheel(int, const EmscriptenWheelEvent* e, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        // Notches: a line is a third of one, a page ten; pixels as browsers scroll 100 a notch.
        const double unit = e->deltaMode == DOM_DELTA_LINE   ? 1.0 / 3.0
                            : e->deltaMode == DOM_DELTA_PAGE ? 10.0
                                                             : 1.0 / 100.0;
        // Browsers count towards the user as positive.
        self.pending_.emplace_back(WheelEvent{static_cast<float>(e->deltaX * unit),
                                              static_cast<float>(-e->deltaY * unit),
                                              self.pointer_});
        return EM_TRUE;
    }

    static EM_BOOL Keyboard(int type, const EmscriptenKeyboardEvent* e, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        KeyEvent k;
        k.key = KeyOfCode(e->code);
        k.down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        k.repeat = e->repeat != EM_FALSE;
        k.modifiers = {e->shiftKey != EM_FALSE, e->ctrlKey != EM_FALSE, e->altKey != EM_FALSE};
        self.pending_.emplace_back(k);
        // Full screen is the page's business, whatever the game makes of the key.
        const bool toggle = k.key == Key::F11 || (k.key == Key::Enter && k.modifiers.alt);
        // SetFullscreen only notes the wish; the Gesture call right after carries it out while the
        // browser still counts this as the user's action. Repeats are left out, or holding the key
        // would flip the mode back and forth.
        if (toggle && k.down && !k.repeat) self.SetFullscreen(!self.Fullscreen());
        self.Gesture();
        // The browser keeps its own keys (reload, developer tools), not the ones the game reads.
        return k.key != Key::Unknown && k.key != Key::Back;
    }

    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        self.pending_.emplace_back(WindowEvent{type == EMSCRIPTEN_EVENT_FOCUS
                                                   ? WindowEventKind::FocusGained
                                                   : WindowEventKind::FocusLost});
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        static_cast<WebPlatform*>(data)->Background(e->hidden != EM_FALSE);
        return EM_FALSE;
    }

    static const char* Unload(int, const void*, void* data) {
        // Leaving the page can bring both this and a visibility change; Background ignores
        // whichever comes second.
        static_cast<WebPlatform*>(data)->Background(true);
        return nullptr;  // no "leave this page?" question
    }

    static EM_BOOL ContextLost(int, const void*, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        PlatformLog::Write(
            "The browser dropped the drawing context; drawing again once it is back");
        self.renderer_->TargetsLost();
        // Handled (the default prevented): without that the browser never gives it back.
        return EM_TRUE;
    }

    static EM_BOOL ContextRestored(int, const void*, void* data) {
        auto& self = *static_cast<WebPlatform*>(data);
        std::string error;
        // Only a successful restore queues an event; after a failure the log line is all that
        // happens here.
        if (self.renderer_->Restore(error)) {
            PlatformLog::Write("The drawing context is back; the pictures are uploaded again");
            // Wakes an idle loop, which then draws the frame again.
            self.pending_.emplace_back(WindowEvent{WindowEventKind::Exposed});
        } else {
            PlatformLog::Write("The drawing context came back but cannot draw: " + error);
        }
        return EM_TRUE;
    }
};

// Gives nullptr, with the reason in error, only when there is no renderer; missing audio falls
// back to a silent device. The renderer comes first because FollowCanvasSize and the handlers use
// it.
std::unique_ptr<WebPlatform> WebPlatform::Create(const WebPlatformOptions& options,
                                                 std::string& error) {
    std::unique_ptr<WebPlatform> platform(new WebPlatform(options));
    platform->renderer_ = WebRenderDevice::Create(options.canvas, error);
    if (!platform->renderer_) return nullptr;
    platform->FollowCanvasSize();
    platform->pending_.clear();  // the first size is no resize
    platform->text_ = std::make_unique<WebTextRasterizer>();
    if (options.audio) {
        std::string why;
        if (auto audio = WebAudioDevice::Open(why)) {
            // A borrowed pointer to the device that audio_ owns, kept because Tick is not part of
            // AudioDevice. It stays null when the silent device is used.
            platform->webAudio_ = audio.get();
            platform->audio_ = std::move(audio);
        } else {
            PlatformLog::Write(why + "; playing silent");
        }
    }
    if (!platform->audio_) {
        // The silent device gets the same clock as Now, in seconds.
        platform->audio_ =
            std::make_unique<HeadlessAudioDevice>([] { return emscripten_get_now() / 1000.0; });
    }

    // The callbacks hold this raw address. Moving the unique_ptr leaves the object where it is,
    // and the destructor takes the listeners off.
    WebPlatform* self = platform.get();
    const char* canvas = options.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, &Handlers::Touch);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, &Handlers::Touch);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, &Handlers::Touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, &Handlers::Touch);
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, &Handlers::Mouse);
    emscripten_set_mouseup_callback(canvas, self, EM_TRUE, &Handlers::Mouse);
    emscripten_set_mousemove_callback(canvas, self, EM_TRUE, &Handlers::Mouse);
    emscripten_set_wheel_callback(canvas, self, EM_TRUE, &Handlers::Wheel);
    // Keys are listened for on the window, so they arrive without the canvas having focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                    &Handlers::Keyboard);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                  &Handlers::Keyboard);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &Handlers::Focus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, &Handlers::Focus);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, &Handlers::Visibility);
    emscripten_set_beforeunload_callback(self, &Handlers::Unload);
    emscripten_set_webglcontextlost_callback(
        canvas, self, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(&Handlers::ContextLost));
    emscripten_set_webglcontextrestored_callback(
        canvas, self, EM_TRUE,
        reinterpret_cast<em_webgl_context_callback>(&Handlers::ContextRestored));
    mj_back_install();
    return platform;
}

WebPlatform::WebPlatform(const WebPlatformOptions& options) : options_(options) {}

WebPlatform::~WebPlatform() {
    // Takes off every listener registered through emscripten's html5 calls, whoever registered it,
    // so that none is called with a dead pointer. The popstate listener stays, but it touches only
    // the counter in Module.
    emscripten_html5_remove_all_event_listeners();
}

RenderDevice& WebPlatform::Renderer() {
    return *renderer_;
}
TextRasterizer& WebPlatform::Text() {
    return *text_;
}
AudioDevice& WebPlatform::Audio() {
    return *audio_;
}

Vector2 WebPlatform::ToDrawable(double cssX, double cssY) const {
    const PixelSize d = renderer_->DrawableSize();
    // With a canvas 800 CSS pixels wide and 1600 drawable ones, x = 100 becomes 200. The real
    // ratio is used rather than the density because the canvas size was rounded; a canvas without
    // a size falls back to the density.
    const double kx = cssWidth_ > 0 ? d.width / cssWidth_ : density_;
    const double ky = cssHeight_ > 0 ? d.height / cssHeight_ : density_;
    return {static_cast<float>(cssX * kx), static_cast<float>(cssY * ky)};
}

// Makes the drawable size the CSS size times the density: 411 wide at 2.625 is 1078.875, rounded
// to 1079. Runs on each poll, so layout, zoom and screen changes are noticed without an event of
// their own.
void WebPlatform::FollowCanvasSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &w, &h);
    // std::clamp needs its upper bound no lower than its lower one, hence the inner max for a
    // maxPixelDensity under 0.5.
    const float density = std::clamp(static_cast<float>(emscripten_get_device_pixel_ratio()), 0.5f,
                                     std::max(0.5f, options_.maxPixelDensity));
    // A canvas that is not laid out measures 0; at least one pixel keeps the drawable size valid.
    const int width = std::max(1, static_cast<int>(std::lround(w * density)));
    const int height = std::max(1, static_cast<int>(std::lround(h * density)));
    cssWidth_ = w;
    cssHeight_ = h;
    density_ = density;
    renderer_->SetPixelDensity(density);
    const PixelSize now = renderer_->DrawableSize();
    // Setting a canvas's size clears it even when the size is the same, and going on would queue a
    // Resized event on every poll.
    if (now.width == width && now.height == height) return;
    emscripten_set_canvas_element_size(options_.canvas.c_str(), width, height);
    pending_.emplace_back(WindowEvent{WindowEventKind::Resized, width, height});
}

// Appends to out without clearing it. Audio fades advance only here, so they stand still while
// nobody polls.
void WebPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    FollowCanvasSize();
    for (int n = mj_back_take(); n > 0; --n) {
        // A step back in the history has no release, so each press is reported as down and up
        // together.
        pending_.emplace_back(KeyEvent{Key::Back, true});
        pending_.emplace_back(KeyEvent{Key::Back, false});
    }
    if (webAudio_ != nullptr) webAudio_->Tick(Now());
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Ignores the timeout, because blocking would hold up the browser's own thread. The result
// compares sizes, as out may already hold events from the caller.
bool WebPlatform::WaitEvents(std::vector<PlatformEvent>& out, double) {
    const std::size_t before = out.size();
    PollEvents(out);
    return out.size() > before;
}

void WebPlatform::Background(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Queued before the handler runs, so the frame it runs finds the pause when it polls.
    pending_.emplace_back(WindowEvent{hidden ? WindowEventKind::Paused : WindowEventKind::Resumed});
    if (hidden && onBackground_) onBackground_();
}

// Must be called from inside an input handler, or the browser may refuse both requests.
void WebPlatform::Gesture() {
    WebAudioDevice::ResumeFromGesture();
    if (fullscreenPending_) {
        // Cleared before asking, so a refused request is not repeated at every later gesture.
        fullscreenPending_ = false;
        mj_fullscreen_request(fullscreenWanted_ ? 1 : 0);
    }
}

void WebPlatform::SetFullscreen(bool fullscreen) {
    fullscreenWanted_ = fullscreen;
    // Asking for the state the page is already in drops a request still waiting.
    fullscreenPending_ = fullscreen != Fullscreen();
}

// Asks the document each time, so leaving full screen by the browser's own means is seen too.
bool WebPlatform::Fullscreen() const {
    return mj_fullscreen_now() != 0;
}

double WebPlatform::Now() const {
    return emscripten_get_now() / 1000.0;
}

}  // namespace engine
