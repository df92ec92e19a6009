#pragma once

// The scenes by index, for everything that loads a scene or reacts to one: the game's three
// scenes, then the program's showcase after them.
inline constexpr int kLoadingSceneIndex = 0;
inline constexpr int kMenuSceneIndex = 1;
inline constexpr int kGameSceneIndex = 2;
inline constexpr int kShowcaseSceneIndex = 100;
