#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AM.h"
#include "data/X.h"
#include "engine/AudioClipLibrary.h"
#include "engine/AudioSource.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/World.h"
#include "engine/headless/HeadlessAudioDevice.h"

namespace audiotest {

// Frames of exactly 50 ms, so that fade times land on frame boundaries.
inline constexpr float kFrame = 0.05f;

// A running game's persistent objects as far as sound goes: the app object on a memory store
// and the audio manager on a headless device whose clip library holds a one-second dummy clip
// for every id the manager uses.
class AudioFixture : public ::testing::Test {
  protected:
    AudioFixture() {
        for (const std::string& id : AllClipIds())
            AddClip(id);
        world = std::make_unique<engine::World>();
        {
            engine::World::CreationBatch batch(*world);
            x = world->CreateGameObject("App")->AddComponent<X>();
            x->store = &store;
            x->countLevelFiles = [] { return 0; };
        }
        am = AM::AddTo(*world->CreateGameObject("AM"), device, library);
        world->Step(kFrame);
    }
    ~AudioFixture() override { world.reset(); }

    std::vector<std::string> AllClipIds() const {
        const AM defaults;
        std::vector<std::string> ids{defaults.musicMenu, defaults.music1, defaults.music2,
                                     defaults.musicResult, defaults.buttonSound};
        ids.insert(ids.end(), defaults.sounds.begin(), defaults.sounds.end());
        return ids;
    }

    engine::AudioClipHandle AddClip(const std::string& id) {
        const std::vector<float> samples(1000, 0.0f);
        const engine::AudioClipHandle clip = device.CreateClip(samples, 1000, 1);
        library.Add(id, clip);
        return clip;
    }
    engine::AudioClipHandle ClipOf(const std::string& id) const { return library.Find(id); }

    void Frames(int count, float frame = kFrame) {
        for (int k = 0; k < count; ++k) {
            world->Step(frame);
            device.Advance(frame);
        }
    }

    // Menu music playing at full volume on the player in use, no fade running.
    void StartMenuMusic() {
        am->PlayMenuMusic(0);
        Frames(2);
        ASSERT_FALSE(am->FADING);
        ASSERT_TRUE(Playing(InUse()));
        ASSERT_FLOAT_EQ(Volume(InUse()), 1.0f);
    }
    engine::AudioSource* InUse() const {
        return am->firstMusicSourcePlaying ? am->musicSource1 : am->musicSource2;
    }
    engine::AudioSource* Idle() const {
        return am->firstMusicSourcePlaying ? am->musicSource2 : am->musicSource1;
    }

    // What the device holds for a player.
    float Volume(const engine::AudioSource* s) const { return device.Volume(s->player()); }
    engine::AudioClipHandle Clip(const engine::AudioSource* s) const {
        return device.Clip(s->player());
    }
    bool Playing(const engine::AudioSource* s) const { return device.IsPlaying(s->player()); }
    bool Looping(const engine::AudioSource* s) const { return device.Loop(s->player()); }

    engine::HeadlessAudioDevice device;
    engine::AudioClipLibrary library;
    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::World> world;
    X* x = nullptr;
    AM* am = nullptr;
};

}  // namespace audiotest
