#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "audio/S.h"
#include "engine/AudioClipLibrary.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

// The audio manager: background music on two players so that one track can fade into the
// next, and sound effects as overlapping one-shots on a third. A component of a persistent
// object made in the loading scene; the first instance is kept across scene loads and reached
// through `i`, later copies destroy themselves. The sound and music switches are X's.
//
// The manager lives for the whole run, also without sound (--no-audio, no sound device): its
// players then sit on a silent device, so that callers never check for it. Clips are named by
// id in a clip library filled by the asset loader; an id without a clip plays nothing and is
// logged once, unless no clip was loaded at all (a run without sound has no gap to report).
class AM final : public engine::Cloneable<AM> {
  public:
    static AM* i;

    // The two music players and the effect player (on the manager's object).
    engine::AudioSource* musicSource1 = nullptr;
    engine::AudioSource* musicSource2 = nullptr;
    engine::AudioSource* soundSource = nullptr;
    // Clip ids in `clips`.
    std::string musicMenu = "music/menu";
    std::string music1 = "music/game1";
    std::string music2 = "music/game2";
    std::string musicResult = "music/result";
    std::string buttonSound = "sounds/button";
    // Effect clip ids by S: "sounds/" and the lower-case name ("sounds/tile_select").
    std::array<std::string, kSoundCount> sounds;
    // musicSource1 is the player in use (false: musicSource2, so the first track goes to
    // musicSource1).
    bool firstMusicSourcePlaying = false;
    bool firstMusicPlaying = false;  // nothing reads or writes it
    // A cross-fade or fade-out is running.
    bool FADING = false;

    // Setting of the scene builder: where the clips are found (not owned).
    const engine::AudioClipLibrary* clips = nullptr;

    AM();
    // A clone takes the configuration, not the state of a running fade.
    AM(const AM& other);

    // Puts a complete manager on `object`: the three players on `device` and the manager
    // linked to them and to `clips`, which must both outlive the object (no device: players
    // that play nothing). Returns the new manager, or nullptr when an instance already exists:
    // the object then destroys itself at its creation step.
    static AM* AddTo(engine::GameObject& object, engine::AudioDevice* device,
                     const engine::AudioClipLibrary& clips);
    static AM* AddTo(engine::GameObject& object, engine::AudioDevice& device,
                     const engine::AudioClipLibrary& clips) {
        return AddTo(object, &device, clips);
    }

    // Music players on when X's music is on, the effect player when its sounds are.
    void InitAudio();
    // Flip X's switch, store the settings, InitAudio (music off also fades the track out).
    void ToggleSound();
    void ToggleMusic();
    void PlayButtonSound();
    // `volume` 0 to 1.
    void PlaySound(S sound, float volume);
    // Cross-fade over `fade` seconds to the track, looping (the result music plays once).
    // The game music is music1 or music2 at random.
    void PlayMenuMusic(float fade);
    void PlayGameMusic(float fade);
    void PlayResultMusic(float fade);
    void StopMusic();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // A music change asked for while a fade runs; the latest one runs when the fade ends.
    struct Request {
        bool fadeOut = false;
        std::string clip;
        float time = 0;
        bool loop = false;
    };
    // The fade that runs, with what it needs to jump to its end.
    struct Fade {
        std::uint64_t serial = 0;
        bool fadeOut = false;
        engine::AudioSource* incoming = nullptr;  // cross-fade only
        engine::AudioSource* outgoing = nullptr;  // the player that stops at the end
        engine::Tween incomingTween;
        engine::Tween outgoingTween;
    };

    bool SoundsOn() const;
    bool MusicOn() const;
    void RequestCrossFade(const std::string& clip, float time, bool loop);
    void RequestFadeOut();
    void BeginCrossFade(const std::string& clip, float time, bool loop);
    void BeginFadeOut();
    void StartFadeRoutine(float seconds);
    engine::Routine FadeWait(std::uint64_t serial, float seconds);
    // The end step of the running fade: the outgoing player stops, FADING clears.
    void FinishFade();
    void RunPending();
    // The clip of `id`, logging once per id that has none.
    engine::AudioClipHandle Clip(const std::string& id);

    std::optional<Fade> fade_;
    std::optional<Request> pending_;
    std::uint64_t fadeSerial_ = 0;
    engine::RoutineHandle fadeRoutine_;
    std::set<std::string> missingLogged_;
};
