#include "app/AudioManagerCreation.h"

#include "app/AppSetup.h"
#include "audio/AM.h"
#include "base/PlatformLog.h"
#include "engine/AudioClipLibrary.h"
#include "engine/World.h"

void CreateAudioManager(engine::World& world, const AppSetup& setup) {
    if (setup.audio == nullptr) {
        engine::PlatformLog::Write("No audio device: the game runs without sound");
        return;
    }
    // A run without loaded clips still gets a manager: every request then plays nothing and
    // names the missing clip once.
    static const engine::AudioClipLibrary kNoClips;
    AM::AddTo(*world.CreateGameObject("AM"), *setup.audio,
              setup.clips != nullptr ? *setup.clips : kNoClips);
}
