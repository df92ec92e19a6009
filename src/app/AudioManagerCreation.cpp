#include "app/AudioManagerCreation.h"

#include "engine/World.h"

// The audio subsystem completes this step: world.CreateGameObject("AM")->AddComponent<AM>() with
// the fields its scene object needs. Until then the loading scene makes no audio manager.
void CreateAudioManager(engine::World& world) {
    (void)world;
}
