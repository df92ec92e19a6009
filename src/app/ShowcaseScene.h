#pragma once

#include "base/SceneIndex.h"

namespace engine {
class AudioClipLibrary;
class AudioDevice;
class KeyValueStore;
class World;
}  // namespace engine

struct ShowcaseOptions {
    // Tiles on the board (a pyramid of layers); 144 makes a full board.
    int tiles = 48;
    // Nothing moves by itself: every effect is shown at a fixed moment, so the program idles.
    bool still = false;
    // Start with the board blurred (as behind a tool tip).
    bool blur = false;
    // With a device and clips the scene gets the audio manager (and an app object on `store`
    // for its sound switches; the program passes a store of its own so that the showcase
    // leaves the player's data alone). All three must outlive the scene.
    engine::AudioDevice* audio = nullptr;
    const engine::AudioClipLibrary* clips = nullptr;
    engine::KeyValueStore* store = nullptr;
};

// A scene that exercises every renderer: a board of tiles in layers with layer shading and
// shadows, a panel of special tiles (turning about their vertical axis, face down turning over,
// selection highlight, hint colour, lucky-charm grey, refusal shake, burning, locked, unlocking,
// immobile), labels in the six languages with an auto-sized one, particle bursts, a sliced
// panel, and a HUD canvas with a time bar, counters and buttons (Blur toggles the board blur,
// Burst fires particles). Tap a board tile to select it; drag with the right or middle button
// to move the board, turn the wheel to zoom; B toggles the blur, Escape quits.
// Buttons click, a tap on a tile clicks, a second tile of the same face chimes.
//
// Objects: "Cameras/BoardCamera" (with the BlurEffect), "Board", "Panel", "Specials", "Texts",
// "Particles", "HUD" (canvas: "TopBar", "Score", "Time", "TimeBar/Fill", "BlurButton",
// "BurstButton"), "Showcase" (the director, the click dispatcher and the ShowcaseLayout that
// fits it all to the window's shape).
void BuildShowcaseScene(engine::World& world, const ShowcaseOptions& options);
