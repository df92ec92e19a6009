// mahjong-contact-sheet FILE.png [--scale S] [--only GROUP-PART]: every tile face of both themes
// and every sprite collection entry with its number, in one picture.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "assets/art/ArtBook.h"
#include "assets/art/ContactSheet.h"
#include "assets/art/PngFile.h"

namespace {

constexpr const char* kUsage =
    "usage: mahjong-contact-sheet FILE.png [--scale S] [--only GROUP-PART]\n";

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    double scale = 1.0;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg.rfind("--", 0) == 0) {
            // An unknown option, or a known one without its value: not a file name.
            std::cerr << "mahjong-contact-sheet: unknown option or missing value: " << arg << "\n"
                      << kUsage;
            return 2;
        } else {
            file = arg;
        }
    }
    if (file.empty() || scale <= 0) {
        std::cerr << kUsage;
        return 2;
    }
    art::ArtBook book(scale);
    // The sheet keeps the groups whose name contains the text; with none it would be blank.
    const std::vector<std::string> groups = book.GroupNames();
    if (!only.empty() && std::none_of(groups.begin(), groups.end(), [&](const std::string& g) {
            return g.find(only) != std::string::npos;
        })) {
        std::cerr << "mahjong-contact-sheet: --only '" << only
                  << "' is part of no group name; the groups are:";
        for (const std::string& g : groups)
            std::cerr << " " << g;
        std::cerr << "\n";
        return 2;
    }
    std::string error;
    if (!art::WritePng(art::RenderContactSheet(book, only), file, &error)) {
        std::cerr << "mahjong-contact-sheet: " << error << "\n";
        return 1;
    }
    std::cout << file << "\n";
    return 0;
}
