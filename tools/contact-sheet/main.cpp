// mahjong-contact-sheet FILE.png [--scale S] [--only GROUP-PART]: every tile face of both themes
// and every sprite collection entry with its number, in one picture.
#include <cstdlib>
#include <iostream>
#include <string>

#include "assets/art/ArtBook.h"
#include "assets/art/ContactSheet.h"
#include "assets/art/PngFile.h"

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
            std::cout << "usage: mahjong-contact-sheet FILE.png [--scale S] [--only GROUP-PART]\n";
            return 0;
        } else {
            file = arg;
        }
    }
    if (file.empty() || scale <= 0) {
        std::cerr << "usage: mahjong-contact-sheet FILE.png [--scale S] [--only GROUP-PART]\n";
        return 2;
    }
    art::ArtBook book(scale);
    std::string error;
    if (!art::WritePng(art::RenderContactSheet(book, only), file, &error)) {
        std::cerr << "mahjong-contact-sheet: " << error << "\n";
        return 1;
    }
    std::cout << file << "\n";
    return 0;
}
