#pragma once

#include "audio/AM.h"
#include "audio/S.h"

// A sound effect through the audio manager; silent when the game runs without one.
inline void PlaySound(S sound, float volume = 1) {
    if (AM::i != nullptr) AM::i->PlaySound(sound, volume);
}
