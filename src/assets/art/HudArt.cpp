#include "assets/art/ArtCatalog.h"

namespace art {

void AddHudCollections(std::vector<ArtGroup>& groups) {
    (void)groups;
}

}  // namespace art
