#pragma once

#include <string_view>

#include "engine/Image.h"

namespace art {

class ArtBook;

// One picture showing every tile face of both themes on its block, the tile specials, and every
// entry of every sprite collection with its number: the page to look at after changing a painter.
// `only`, when given, keeps the groups whose name contains it (a closer look at a few).
engine::Image RenderContactSheet(ArtBook& book, std::string_view only = {});

}  // namespace art
