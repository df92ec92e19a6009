#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class SpriteCollections;
class World;
}  // namespace engine

// Plays a script (see ScriptRunner) against the game's real scenes without a window or sound:
// frames of exactly 1/60 s, stepped as fast as the machine allows, on a screen of the given
// size. The player's data lives where the program keeps it (--data-dir). Returns the script's
// exit code: 0 everything held, 1 a failed command or expect, 2 an unreadable script.
//
// `drawWorld`, when given, takes the script's screenshots: it draws the world as it stands into
// a PNG file (the program draws it in a window); without it the screenshot command fails. With
// it the screen keeps its size as a window does: the game cannot turn it to landscape.
using ScriptScreenshot =
    std::function<bool(engine::World& world, const std::string& file, std::string& error)>;
//
// `registerArt`, when given, fills the script world's sprite registry before the scenes start
// (the program gives it the art's frames without their pictures). With it, a frame the scenes
// asked for and the art lacks fails the run, named on `err`.
using ScriptArt = std::function<void(engine::SpriteCollections& registry, int screenHeight)>;
int RunHeadlessScript(const std::string& file, int width, int height, std::ostream& out,
                      std::ostream& err, ScriptScreenshot drawWorld = {},
                      ScriptArt registerArt = {});
