#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Input.h"
#include "engine/PlatformEvent.h"

namespace engine {

class World;

// Carries a platform's events into a world: pointer, touch, key and wheel events into its
// Input (positions turned from drawable pixels, top-left origin, into screen points, bottom-left
// origin), window events into its Screen and its app events. Events are queued as they arrive
// and delivered in the world's event phase (Deliver from the world's event hook), after the
// input's frame start, so presses are seen in the frame they belong to.
//
// - Mouse events that the system made up from a touch are skipped: the touch itself arrives.
// - Mouse buttons: left 0, right 1, middle 2 (right and middle drags read the pointer's delta).
// - Fingers get small ids in the order they come down.
// - Focus lost lets go of everything held (Input::ReleaseAll) before the app hears of it.
// - A resize sets the screen size; cameras follow the screen's aspect.
class InputBridge {
  public:
    void Queue(const PlatformEvent& event) { queue_.push_back(event); }
    // Delivers and forgets the queued events.
    void Deliver(World& world);
    // One event at once (tests, and code that runs inside the event phase itself).
    void Apply(World& world, const PlatformEvent& event);

    static KeyCode ToKeyCode(Key key);
    // A platform key that gives `code`; Unknown when none does.
    static Key ToKey(KeyCode code);
    std::size_t pending() const { return queue_.size(); }

  private:
    int FingerId(std::int64_t platformId, bool create);

    std::vector<PlatformEvent> queue_;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine
