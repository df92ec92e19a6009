/*
 * Holds the colour sets for the two tile looks, one light ivory set and one dark navy set, and
 * picks between them by theme. Both are constants at namespace scope, so painters share them and
 * receive a reference rather than a copy.
 */
#include "assets/art/TileInk.h"

namespace art {

namespace {

const TileInk kClassic{
    .red = Hex(0xC62E2E),
    .green = Hex(0x17804A),
    .blue = Hex(0x1D4FA0),
    .ink = Hex(0x1B2540),
    .gold = Hex(0xC8962A),
    .white = Hex(0xFBF6E6),
    .faceTop = Hex(0xFFFBEF),
    .faceBottom = Hex(0xEEE3C6),
    .faceEdge = Hex(0xB9A77E),
    .sideLight = Hex(0xE6D8B2),
    .sideDark = Hex(0xBFAE84),
    .backLight = Hex(0x2FA27A),
    .backDark = Hex(0x0F5A43),
    .flowerWash = Hex(0xF2B8C8),
    .flowerSeal = Hex(0xD23C5A),
    .seasonWash = Hex(0xB4D8F0),
    .seasonSeal = Hex(0x1F6FB8),
    .indexInk = Hex(0x6B5A3A),
    .flat = false,
};

// The face here is dark, so ink turns pale to stay readable on it, and the flat flag is set.
const TileInk kLacquer{
    .red = Hex(0xFF6B57),
    .green = Hex(0x37D6A6),
    .blue = Hex(0x5DB6FF),
    .ink = Hex(0xF3EEDD),
    .gold = Hex(0xF1C35A),
    .white = Hex(0xF7F3E6),
    .faceTop = Hex(0x2A3346),
    .faceBottom = Hex(0x171D2A),
    .faceEdge = Hex(0xC9A24B),
    .sideLight = Hex(0x8C2A22),
    .sideDark = Hex(0x4E1410),
    .backLight = Hex(0xA3312A),
    .backDark = Hex(0x4A0F0C),
    .flowerWash = Hex(0xFF7FB0),
    .flowerSeal = Hex(0xFF4F8B),
    .seasonWash = Hex(0x6FD3FF),
    .seasonSeal = Hex(0x2E9BFF),
    .indexInk = Hex(0xF1C35A),
    .flat = true,
};

}  // namespace

// Any value other than Classic gets the lacquer set.
const TileInk& InkOf(TileTheme theme) {
    return theme == TileTheme::Classic ? kClassic : kLacquer;
}

}  // namespace art
