// The audio manager of the loading scene exists whatever sound the run has.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppSetup.h"
#include "app/AudioManagerCreation.h"
#include "audio/AM.h"
#include "base/PlatformLog.h"
#include "data/X.h"
#include "engine/AudioClipLibrary.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/World.h"
#include "engine/headless/HeadlessAudioDevice.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(AudioManagerCreationTest, TheManagerIsThereWithOrWithoutDeviceAndClips) {
    struct Case {
        const char* name;
        bool device;
        bool clips;
    };
    // The four rows cover every pairing of device and clips, and only the first may be heard.
    const Case cases[] = {
        {"device and clips", true, true},
        {"a silent run: the device, no clips", true, false},
        {"no device", false, true},
        {"neither", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HeadlessAudioDevice device;
        engine::AudioClipLibrary library;
        const std::vector<float> samples(100, 0.0f);
        // Read only for its default clip names, so the library holds the clips under the names the
        // manager asks for.
        const AM defaults;
        library.Add(defaults.sounds[static_cast<std::size_t>(S::PLAY)],
                    device.CreateClip(samples, 1000, 1));
        library.Add(defaults.musicMenu, device.CreateClip(samples, 1000, 1));
        engine::MemoryKeyValueStore store;
        AppSetup setup;
        setup.store = &store;
        // The device and library exist in every case; a null pointer in the setup is what makes
        // one absent.
        setup.audio = c.device ? &device : nullptr;
        setup.clips = c.clips ? &library : nullptr;

        engine::ScopedLogCapture log;
        auto world = std::make_unique<engine::World>();
        {
            engine::World::CreationBatch batch(*world);
            X* x = world->CreateGameObject("X")->AddComponent<X>();
            x->store = &store;
            x->countLevelFiles = [] { return 0; };
            CreateAudioManager(*world, setup);
        }
        world->Step(kFrame);
        ASSERT_NE(AM::i, nullptr);

        // Every request works the same; only a device with clips makes a sound.
        AM::i->PlaySound(S::PLAY, 1);
        AM::i->PlayMenuMusic(0.1f);
        // Ten frames of 1/60 s are about 0.167 s, longer than the 0.1 s passed to PlayMenuMusic,
        // so FADING must be false afterwards.
        for (int k = 0; k < 10; ++k) {
            world->Step(kFrame);
            device.Advance(kFrame);
        }
        EXPECT_FALSE(AM::i->FADING);
        const bool heard = c.device && c.clips;
        // The count stays at 1 although music plays too: the music is checked through its own
        // source below.
        EXPECT_EQ(device.OneShots().size(), heard ? 1u : 0u);
        EXPECT_EQ(AM::i->musicSource1->isPlaying(), heard);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Lines().empty()) << "nothing to report, got: " << log.Lines().front();
        // Ending the world here must clear AM::i; a pointer left over would let the next case pass
        // its ASSERT_NE without a new manager.
        world.reset();
        EXPECT_EQ(AM::i, nullptr);
    }
}

}  // namespace
