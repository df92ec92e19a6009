/*
 * Drives an AudioSource in a real world against a headless device and reads the results back from
 * the device by player handle. Settings, enabling, cloning, destruction and a volume tween are
 * each followed from the component to its player. A separate test covers the library that maps ids
 * to clip handles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/AudioClipLibrary.h"
#include "engine/AudioSource.h"
#include "engine/World.h"
#include "engine/headless/HeadlessAudioDevice.h"

namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        const std::vector<float> samples(1000, 0.0f);
        clip = device.CreateClip(samples, 1000, 1);
        world = std::make_unique<engine::World>();
        object = world->CreateGameObject("Player");
        source = object->AddComponent<engine::AudioSource>(&device);
        source->SetClip(clip);
        // Looping keeps the clip from running out, so a false isPlaying comes from the test's own
        // steps.
        source->SetLoop(true);
    }
    // Destroys the sources while the device they were given still exists. The member order gives
    // the same result, since members are destroyed in reverse.
    ~AudioSourceTest() override { world.reset(); }

    engine::HeadlessAudioDevice device;  // outlives the world
    engine::AudioClipHandle clip;
    std::unique_ptr<engine::World> world;
    engine::GameObject* object = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, SettingsReachTheDevicePlayer) {
    source->SetVolume(1.5f);
    source->Play();
    const engine::AudioPlayerHandle p = source->player();
    EXPECT_EQ(device.Clip(p), clip);
    EXPECT_TRUE(device.Loop(p));
    EXPECT_FLOAT_EQ(device.Volume(p), 1.0f);  // clamped
    EXPECT_TRUE(source->isPlaying());
    // Taking the clip away stops the playback as well.
    source->SetClip({});
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourceOnAnActiveObjectPlays) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());  // switching off stops the clip
    // Calls made while disabled are dropped, not queued: enabling the source below starts nothing.
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device.OneShots().empty());

    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());  // no resume
    object->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    source->SetVolume(0.5f);
    source->PlayOneShot(clip, 0.5f);
    ASSERT_EQ(device.OneShots().size(), 1u);
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(device.OneShots()[0].volume, 0.25f);
}

TEST_F(AudioSourceTest, ACloneHasItsOwnPlayerAndDestroyingFreesIt) {
    source->SetVolume(0.3f);
    source->Play();
    engine::GameObject* copy = world->Instantiate(*object);
    auto* cloned = copy->GetComponent<engine::AudioSource>();
    ASSERT_NE(cloned, nullptr);
    cloned->Play();
    EXPECT_NE(cloned->player(), source->player());
    // Clip and volume are carried over to the clone's separate player.
    EXPECT_EQ(device.Clip(cloned->player()), clip);
    EXPECT_FLOAT_EQ(device.Volume(cloned->player()), 0.3f);
    const engine::AudioPlayerHandle clonedPlayer = cloned->player();
    world->Destroy(copy);
    // The step lets the Destroy complete before the device is asked about the player.
    world->Step(0.02f);
    EXPECT_FALSE(device.IsPlaying(clonedPlayer));
    EXPECT_FLOAT_EQ(device.Volume(clonedPlayer), 0.0f);  // the device no longer knows it
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, FadeTweensTheVolumeAndDiesWithTheSource) {
    source->SetVolume(0);
    engine::Tween fade = engine::DOFade(*source, 1, 0.1f).SetEase(engine::Ease::Linear);
    // Half of the 0.1 s fade from 0 to 1, which with linear easing gives 0.5.
    world->Step(0.05f);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-5f);
    world->DestroyImmediate(object);
    world->Step(0.05f);
    // The tween is ended with its target instead of finishing, so it is neither active nor
    // complete.
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(fade.IsComplete());
}

TEST(AudioClipLibraryTest, FindsByIdAndAnswersEmptyForMissingOnes) {
    engine::AudioClipLibrary library;
    library.Add("music/menu", engine::AudioClipHandle{7});
    // Adding an id again replaces its handle, so a single Remove below leaves the library empty.
    library.Add("music/menu", engine::AudioClipHandle{8});
    EXPECT_EQ(library.Find("music/menu"), engine::AudioClipHandle{8});
    EXPECT_FALSE(library.Find("music/game1"));
    library.Remove("music/menu");
    EXPECT_FALSE(library.Contains("music/menu"));
    EXPECT_EQ(library.size(), 0u);
}

}  // namespace
