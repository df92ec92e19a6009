#include "audio/AM.h"

#include <cctype>

#include "base/PlatformLog.h"
#include "base/Random.h"
#include "data/X.h"
#include "engine/Easing.h"
#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"

AM* AM::i = nullptr;

namespace {

constexpr float kFadeOutSeconds = 0.05f;
constexpr float kFadeOutWait = 0.1f;
// The cross-fade's end step comes this long after its tweens have finished.
constexpr float kCrossFadeTail = 0.05f;

bool Usable(const engine::AudioSource* source) {
    return source != nullptr && !source->destroyed();
}

}  // namespace

AM::AM() {
    for (int k = 0; k < kSoundCount; ++k) {
        std::string id = "sounds/";
        for (char c : SoundName(static_cast<S>(k)))
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        sounds[static_cast<std::size_t>(k)] = std::move(id);
    }
}

AM::AM(const AM& other)
    : engine::Cloneable<AM>(other),
      musicSource1(other.musicSource1),
      musicSource2(other.musicSource2),
      soundSource(other.soundSource),
      musicMenu(other.musicMenu),
      music1(other.music1),
      music2(other.music2),
      musicResult(other.musicResult),
      buttonSound(other.buttonSound),
      sounds(other.sounds),
      clips(other.clips) {}

AM* AM::AddTo(engine::GameObject& object, engine::AudioDevice* device,
              const engine::AudioClipLibrary& library) {
    const bool laterCopy = i != nullptr;
    AM* manager = nullptr;
    {
        engine::World::CreationBatch batch(*object.world());
        auto* first = object.AddComponent<engine::AudioSource>(device);
        auto* second = object.AddComponent<engine::AudioSource>(device);
        auto* effects = object.AddComponent<engine::AudioSource>(device);
        first->SetLoop(true);
        second->SetLoop(true);
        manager = object.AddComponent<AM>();
        manager->musicSource1 = first;
        manager->musicSource2 = second;
        manager->soundSource = effects;
        manager->clips = &library;
    }
    return laterCopy ? nullptr : manager;
}

void AM::Awake() {
    if (!engine::KeepFirstInstance(i, *this)) return;
}

void AM::OnEnable() {
    // A music change that waited for a fade stopped by switching the object off runs now.
    if (!FADING) RunPending();
}

void AM::OnDisable() {
    // Routines stop with the object; end the running fade now so that FADING never sticks and
    // no player stays half faded.
    if (fadeRoutine_) {
        StopRoutine(fadeRoutine_);
        fadeRoutine_ = {};
    }
    if (fade_) {
        fade_->incomingTween.Complete();
        fade_->outgoingTween.Complete();
        FinishFade();
    }
}

void AM::OnDestroy() {
    engine::ReleaseInstance(i, *this);
}

void AM::RemapLinks(const engine::CloneMap& map) {
    map.Remap(musicSource1);
    map.Remap(musicSource2);
    map.Remap(soundSource);
}

bool AM::SoundsOn() const {
    return X::i != nullptr && X::i->sounds;
}

bool AM::MusicOn() const {
    return X::i != nullptr && X::i->music;
}

engine::AudioClipHandle AM::Clip(const std::string& id) {
    // Nothing loaded is a run without sound, not a clip that went missing.
    if (clips == nullptr || clips->size() == 0) return {};
    const engine::AudioClipHandle clip = clips->Find(id);
    if (!clip && missingLogged_.insert(id).second) {
        engine::PlatformLog::Write("Audio clip \"" + id + "\" is missing: it does not play");
    }
    return clip;
}

void AM::InitAudio() {
    const bool music = MusicOn();
    if (musicSource1) musicSource1->SetEnabled(music);
    if (musicSource2) musicSource2->SetEnabled(music);
    if (soundSource) soundSource->SetEnabled(SoundsOn());
}

void AM::ToggleSound() {
    if (!X::i) return;
    X::i->sounds = !X::i->sounds;
    X::i->SaveMinimal();
    InitAudio();
}

void AM::ToggleMusic() {
    if (!X::i) return;
    X::i->music = !X::i->music;
    X::i->SaveMinimal();
    InitAudio();
    if (!X::i->music) RequestFadeOut();
}

void AM::PlayButtonSound() {
    if (!SoundsOn() || !soundSource) return;
    if (const engine::AudioClipHandle clip = Clip(buttonSound)) soundSource->PlayOneShot(clip, 1);
}

void AM::PlaySound(S sound, float volume) {
    if (!SoundsOn() || !soundSource) return;
    const auto index = static_cast<std::int32_t>(sound);
    if (index < 0 || index >= kSoundCount) {
        engine::PlatformLog::Write("Sound id " + std::to_string(index) +
                                   " does not exist: nothing plays");
        return;
    }
    if (const engine::AudioClipHandle clip = Clip(sounds[static_cast<std::size_t>(index)]))
        soundSource->PlayOneShot(clip, volume);
}

void AM::PlayMenuMusic(float fade) {
    if (!MusicOn()) return;
    RequestCrossFade(musicMenu, fade, true);
}

void AM::PlayGameMusic(float fade) {
    if (!MusicOn()) return;
    RequestCrossFade(engine::Random::Value() > 0.5f ? music1 : music2, fade, true);
}

void AM::PlayResultMusic(float fade) {
    if (!MusicOn()) return;
    RequestCrossFade(musicResult, fade, false);
}

void AM::StopMusic() {
    RequestFadeOut();
}

// Only one fade runs at a time. A change asked for meanwhile is kept (the latest one wins) and
// runs when the fade ends, so that the track matches the last request: switching music off and
// on again quickly, or entering a level while the menu music still fades in, would otherwise
// leave silence or the wrong track until the next scene.
void AM::RequestCrossFade(const std::string& clip, float time, bool loop) {
    if (FADING) {
        pending_ = Request{false, clip, time, loop};
        return;
    }
    BeginCrossFade(clip, time, loop);
}

void AM::RequestFadeOut() {
    if (FADING) {
        pending_ = Request{true, {}, 0, false};
        return;
    }
    BeginFadeOut();
}

void AM::BeginCrossFade(const std::string& clip, float time, bool loop) {
    FADING = true;
    Fade fade;
    fade.serial = ++fadeSerial_;
    fade.incoming = firstMusicSourcePlaying ? musicSource2 : musicSource1;
    fade.outgoing = firstMusicSourcePlaying ? musicSource1 : musicSource2;
    if (engine::AudioSource* in = fade.incoming) {
        in->SetClip(Clip(clip));
        in->SetVolume(0);
        in->SetLoop(loop);
        in->Play();
        // Music fades on real time, so that a slowed or stopped game clock never holds a
        // track change.
        fade.incomingTween =
            engine::DOFade(*in, 1, time).SetEase(engine::Ease::InOutCubic).SetUpdate(true);
    }
    if (engine::AudioSource* out = fade.outgoing) {
        fade.outgoingTween =
            engine::DOFade(*out, 0, time).SetEase(engine::Ease::InOutCubic).SetUpdate(true);
    }
    fade_ = std::move(fade);
    StartFadeRoutine(time + kCrossFadeTail);
}

void AM::BeginFadeOut() {
    FADING = true;
    Fade fade;
    fade.serial = ++fadeSerial_;
    fade.fadeOut = true;
    fade.outgoing = firstMusicSourcePlaying ? musicSource1 : musicSource2;
    if (engine::AudioSource* out = fade.outgoing) {
        fade.outgoingTween = engine::DOFade(*out, 0, kFadeOutSeconds)
                                 .SetEase(engine::Ease::InOutCubic)
                                 .SetUpdate(true);
    }
    fade_ = std::move(fade);
    StartFadeRoutine(kFadeOutWait);
}

void AM::StartFadeRoutine(float seconds) {
    fadeRoutine_ = StartRoutine(FadeWait(fade_->serial, seconds));
    if (!fadeRoutine_) {
        // No routine can run (the object is off): jump to the end at once.
        fade_->incomingTween.Complete();
        fade_->outgoingTween.Complete();
        FinishFade();
    }
}

engine::Routine AM::FadeWait(std::uint64_t serial, float seconds) {
    co_await engine::wait::realtime(seconds);
    if (!fade_ || fade_->serial != serial) co_return;
    fadeRoutine_ = {};
    FinishFade();
    RunPending();
}

void AM::FinishFade() {
    if (!fade_) return;
    const Fade fade = std::move(*fade_);
    fade_.reset();
    if (Usable(fade.outgoing)) {
        fade.outgoing->Stop();
        fade.outgoing->SetClip({});
    }
    if (fade.fadeOut) {
        // The next cross-fade starts on the player that was just stopped.
        firstMusicSourcePlaying = fade.outgoing != musicSource1;
    } else {
        firstMusicSourcePlaying = fade.incoming == musicSource1;
    }
    FADING = false;
}

void AM::RunPending() {
    if (!pending_) return;
    const Request request = std::move(*pending_);
    pending_.reset();
    if (request.fadeOut) {
        BeginFadeOut();
    } else if (MusicOn()) {
        BeginCrossFade(request.clip, request.time, request.loop);
    }
}
