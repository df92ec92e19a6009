#include "app/AudioManagerCreation.h"

#include "app/AppSetup.h"
#include "audio/AM.h"
#include "base/PlatformLog.h"
#include "engine/AudioClipLibrary.h"
#include "engine/World.h"

void CreateAudioManager(engine::World& world, const AppSetup& setup) {
    // Always a manager, so that no scene checks for one: without clips every request plays
    // nothing, and without a device its players are silent.
    static const engine::AudioClipLibrary kNoClips;
    AM::AddTo(*world.CreateGameObject("AM"), setup.audio,
              setup.clips != nullptr ? *setup.clips : kNoClips);
}
