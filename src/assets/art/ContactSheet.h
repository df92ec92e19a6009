#pragma once

#include "engine/Image.h"

namespace art {

class ArtBook;

// One picture showing every tile face of both themes on its block, the tile specials, and every
// entry of every sprite collection with its number: the page to look at after changing a painter.
engine::Image RenderContactSheet(ArtBook& book);

}  // namespace art
