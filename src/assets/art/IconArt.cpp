#include "assets/art/ArtCatalog.h"

namespace art {

void AddIconCollections(std::vector<ArtGroup>& groups) {
    (void)groups;
}

}  // namespace art
