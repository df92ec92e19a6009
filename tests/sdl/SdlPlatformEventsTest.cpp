/*
 * Checks how the platform layer turns raw SDL events into the engine's own event variants. Each
 * test builds SDL_Event values by hand, pushes them onto SDL's queue and polls or waits on the
 * platform, then compares what comes out by position, type and field. The queue belongs to the
 * whole process, so the fixture empties it before a test starts; otherwise leftovers would shift
 * the indices the tests rely on. Besides plain translation, the tests cover events that are
 * dropped as duplicates, waiting with a timeout, and keys that switch full screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "SdlTestSupport.h"

namespace {

using engine::PlatformEvent;

class SdlPlatformEventsTest : public sdltest::SdlPlatformTest {
  protected:
    void SetUp() override {
        SdlPlatformTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the poll below could run on a platform that was not created.
        if (HasFatalFailure()) return;
        std::vector<PlatformEvent> startup;
        platform->PollEvents(startup);  // whatever the window's creation queued
    }
    // Pushes the events in order and drains them with one poll, so the result keeps their order.
    // The vector is taken by value because SDL_PushEvent wants a non-const pointer; SDL copies
    // each event into its queue, so the local ones may go afterwards.
    std::vector<PlatformEvent> Feed(std::vector<SDL_Event> events) {
        for (SDL_Event& e : events)
            SDL_PushEvent(&e);
        std::vector<PlatformEvent> out;
        platform->PollEvents(out);
        return out;
    }
};

// Fills the button member of the event union, so it suits button down and up events, not motion. A
// `which` of SDL_TOUCH_MOUSEID marks a click that SDL made from a touch.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Leaves data1 and data2 at zero, so a size change built here carries no size of its own.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The modifiers travel inside the event, so no key has to be really held. A nonzero `repeat` marks
// a press made by the keyboard's auto-repeat.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST_F(SdlPlatformEventsTest, PointerWheelAndTouchArriveInDrawablePixels) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    motion.motion.xrel = 3;
    motion.motion.yrel = -4;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The integer wheel.y stays 0, so the expected -1.5 can come from preciseY alone.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.dx = 0.1f;
    finger.tfinger.dy = -0.05f;
    finger.tfinger.pressure = 0.5f;
    const auto out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), motion,
                           Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 11, 21, SDL_TOUCH_MOUSEID),
                           wheel, finger});
    ASSERT_EQ(out.size(), 5u);

    const auto& down = std::get<engine::PointerEvent>(out[0]);
    EXPECT_EQ(down.action, engine::PointerAction::Down);
    EXPECT_EQ(down.button, engine::PointerButton::Left);
    EXPECT_EQ(down.position, engine::Vector2(10, 20));
    EXPECT_FALSE(down.fromTouch);
    const auto& move = std::get<engine::PointerEvent>(out[1]);
    EXPECT_EQ(move.action, engine::PointerAction::Move);
    EXPECT_EQ(move.delta, engine::Vector2(3, -4));
    const auto& up = std::get<engine::PointerEvent>(out[2]);
    EXPECT_EQ(up.button, engine::PointerButton::Right);
    EXPECT_TRUE(up.fromTouch);
    const auto& w = std::get<engine::WheelEvent>(out[3]);
    EXPECT_FLOAT_EQ(w.dy, -1.5f) << "natural scrolling is turned back";
    const auto& t = std::get<engine::TouchEvent>(out[4]);
    EXPECT_EQ(t.fingerId, 7);
    EXPECT_EQ(t.phase, engine::TouchEventPhase::Moved);
    // SDL gives touches as fractions of the window, here 320 x 240: 0.5 * 320 = 160 and 0.25 * 240
    // = 60. The delta scales the same way, 0.1 * 320 = 32 and -0.05 * 240 = -12, with a tolerance
    // since 0.1 and 0.05 are not exact as floats.
    EXPECT_EQ(t.position, engine::Vector2(160, 60));
    EXPECT_NEAR(t.delta.x, 32, 1e-4);
    EXPECT_NEAR(t.delta.y, -12, 1e-4);
    EXPECT_FLOAT_EQ(t.pressure, 0.5f);
}

TEST_F(SdlPlatformEventsTest, KeysAndWindowChangesAreTranslated) {
    const auto out = Feed({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_q, KMOD_LSHIFT),
                           Key(SDL_KEYDOWN, SDLK_KP_ENTER, 0, 1), Key(SDL_KEYDOWN, SDLK_7),
                           Key(SDL_KEYDOWN, SDLK_F5), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                           Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MINIMIZED),
                           Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_RESTORED),
                           Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_EXPOSED)});
    // Twelve events go in and ten come out: five keys, then seven window events less the second
    // minimise and the second restore.
    ASSERT_EQ(out.size(), 10u);
    struct KeyCase {
        engine::Key key;
        bool down, repeat, shift;
    };
    // The keypad's Enter counts as Enter, and F5, which has no key of its own here, still arrives
    // as Unknown instead of being dropped.
    const KeyCase keys[] = {{engine::Key::Escape, true, false, false},
                            {engine::Key::Q, false, false, true},
                            {engine::Key::Enter, true, true, false},
                            {engine::Key::Num7, true, false, false},
                            {engine::Key::Unknown, true, false, false}};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const auto& k = std::get<engine::KeyEvent>(out[i]);
        EXPECT_EQ(k.key, keys[i].key) << i;
        EXPECT_EQ(k.down, keys[i].down) << i;
        EXPECT_EQ(k.repeat, keys[i].repeat) << i;
        EXPECT_EQ(k.modifiers.shift, keys[i].shift) << i;
    }
    using engine::WindowEventKind;
    // Minimised twice pauses once; restoring a window that is not minimised is no resume.
    const WindowEventKind kinds[] = {WindowEventKind::FocusLost, WindowEventKind::Paused,
                                     WindowEventKind::Resumed, WindowEventKind::Resized,
                                     WindowEventKind::Exposed};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(std::get<engine::WindowEvent>(out[5 + i]).kind, kinds[i]) << i;
    }
    // Index 8 is the fourth window event, after the five keys. The pushed event held no size, so
    // 320 x 240 has to come from the window itself.
    const auto& resized = std::get<engine::WindowEvent>(out[8]);
    EXPECT_EQ(resized.width, 320);
    EXPECT_EQ(resized.height, 240);
}

TEST_F(SdlPlatformEventsTest, QuitAndWaitingForEvents) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    std::vector<PlatformEvent> out;
    const double before = platform->Now();
    EXPECT_FALSE(platform->WaitEvents(out, 0.05));
    // Slightly under the 0.05 s asked for, to leave room for timer rounding.
    EXPECT_GE(platform->Now() - before, 0.04) << "waited for the timeout";
    SDL_PushEvent(&quit);
    EXPECT_TRUE(platform->WaitEvents(out, 5.0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<engine::QuitEvent>(out[0]));
}

TEST_F(SdlPlatformEventsTest, F11TogglesFullScreenAndIsStillPassedOn) {
    EXPECT_FALSE(platform->Fullscreen());
    auto out = Feed({Key(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(platform->Fullscreen());
    // Checks for at least one event, not exactly one, as the switch may bring window events too;
    // the key must still come first.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(std::get<engine::KeyEvent>(out[0]).key, engine::Key::F11);
    Feed({Key(SDL_KEYDOWN, SDLK_F11, 0, 1)});  // held down: no second toggle
    EXPECT_TRUE(platform->Fullscreen());
    // Alt+Enter toggles as well, here back to a window.
    Feed({Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)});
    EXPECT_FALSE(platform->Fullscreen());
}

}  // namespace
