#pragma once

namespace engine {

// Per-frame input state: primary pointer, touches, keys. The backend feeds platform events in;
// the world calls BeginFrame before the frame's events so that "pressed this frame" flags reset.
// (Interface placeholder: the input module fills it in.)
class Input {
public:
    void BeginFrame() {}
};

}  // namespace engine
