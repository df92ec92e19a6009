#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/art/TileArt.h"

// What the program was asked to do on its command line, with each value checked.
struct ProgramOptions {
    std::optional<std::string> screenshot;
    double after = 1.0;
    int benchFrames = 0;
    bool fullscreen = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> language;
    // 0 x 0: the window picks its own size.
    int width = 0, height = 0;
    // The game (the loading scene, then the menu); false: the renderer showcase.
    bool game = true;
    int tiles = 48;
    bool still = false;
    bool blur = false;
    bool vsync = true;
    // 0: as fast as the display (or the machine) allows.
    int fps = 60;
    bool audio = true;
    bool startupTime = false;
    // Print the resident memory, split into the program's own and the libraries', after
    // `after` seconds, then exit.
    bool memoryReport = false;
    art::TileTheme theme = art::TileTheme::Classic;
    std::optional<std::string> contactSheet;
    // No window and no sound device: fixed 1/60 s frames as fast as the machine runs.
    bool headless = false;
    // A level to open straight from the loading scene (0: none); implies the game's scenes.
    int level = 0;
    // The seed of the first deal and of every random draw.
    std::optional<std::uint32_t> seed;
    // A script of commands to play (with --headless).
    std::optional<std::string> script;
};

// The program's command line: the options to run with, or the help, the version or what was
// wrong, with the exit code that goes with each.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    ProgramOptions options;
    // For Error: one line naming the option and what is wrong with its value.
    std::string error;

    // Reads the arguments after the program's name.
    static CommandLine Parse(const std::vector<std::string_view>& arguments);
    static CommandLine Parse(int argc, const char* const* argv);

    // Every option with a line of description.
    static std::string HelpText();
    // "mahjong" and the project's version.
    static std::string VersionText();

    // Prints what the action asks for (help and version to stdout, the error to stderr) and
    // returns the exit code: 0, or 2 for a bad command line. Nothing to do for Run.
    int Report() const;
};
