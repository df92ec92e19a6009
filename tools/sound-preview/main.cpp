// mahjong-sounds --out DIR: renders the game's effects and music into DIR as WAV files.

#include <iostream>
#include <string_view>

#include "assets/sound/SoundExport.h"

namespace {

// Passes code back so that main can print the usage and exit in one statement.
int Usage(std::ostream& out, int code) {
    out << "usage: mahjong-sounds --out DIR\n"
           "Renders every sound effect, the button sound and the four music tracks\n"
           "into DIR as 16-bit WAV files named after their keys (TILE_SELECT.wav, ...).\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(std::cout, 0);
        // The bound check keeps argv[++i] in range; a trailing --out with no value falls through
        // to the unknown-argument branch.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg.starts_with("--out=")) {
            // Drops the 6 characters of "--out=". An empty remainder is caught after the loop, and
            // a repeated option replaces the earlier value.
            out = arg.substr(6);
        } else {
            std::cerr << "mahjong-sounds: unknown argument \"" << arg << "\"\n";
            return Usage(std::cerr, 2);
        }
    }
    if (out.empty()) return Usage(std::cerr, 2);

    const sound::SoundExportResult result = sound::ExportSoundSet(out, &std::cout);
    for (const std::string& error : result.errors)
        std::cerr << "mahjong-sounds: " << error << '\n';
    std::cout << result.written.size() << " files written to " << out << '\n';
    // Any reported error makes the status 1, even if other files were written and counted above.
    return result.errors.empty() ? 0 : 1;
}
