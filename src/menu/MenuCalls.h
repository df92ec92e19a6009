#pragma once

#include <string>
#include <string_view>

#include "audio/AM.h"
#include "localization/LocalizationManager.h"

// The two services every part of the menu calls: the button sound (silent without an audio
// manager) and the texts.
namespace menu {

inline void PlayButtonSound() {
    if (AM::i) AM::i->PlayButtonSound();
}

inline std::string GetText(std::string_view key) {
    return LocalizationManager::i().GetText(key);
}

}  // namespace menu
