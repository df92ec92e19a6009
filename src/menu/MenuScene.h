#pragma once

#include <cstdint>

namespace engine {
class World;
}

struct MenuSceneOptions {
    // Where the chosen level is kept for the game scene (see MenuManager::selectedLevel).
    std::int32_t* selectedLevel = nullptr;
};

// The menu scene (scene 1), built from the game's menu art. Two cameras: "Cameras/MenuCamera"
// moves along the strip of the home screen and the level map, "Cameras/StaticCamera" draws the
// panels in front of it (they live far above the strip, under "UI").
//
// Objects: "Managers" (MenuManager, ParallaxScrolling, MenuDesktopInput); "Layers/SecondLayer",
// "Layers/ThirdLayer"; "Home" ("Background", "Title", "Play", "Info", "Sounds", "Music", "Tiles"
// with "Window/Classic", "Window/Slovak", "Left", "Right", "Chest/Coins", "FirstScreenBlocker");
// "LevelMap" ("Page1" to "Page3", "Set1" to "Set7" with "Level1" to "Level9", "Overlay",
// "InfoPanel/Caption", "SecondScreenBlocker"); "UI" ("HomeButton", "FullOverlay", "InfoPanel"
// with "Close", "GameComplete" with "Text", "Close" and "Particles", "LevelPrompt" with
// "Overlay" and "Panel" ("Goal", "Shop" with "Hint", "Undo", "Luck", "Smoke", "Shuffle",
// "Dragon", "CoinChest/Coins", "Play", "Close"), "Blocker", "ResumeOffer" with
// "Panel" ("Question", "Continue", "Discard"), "Lessons").
void BuildMenuScene(engine::World& world, const MenuSceneOptions& options);
