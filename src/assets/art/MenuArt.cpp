#include "assets/art/ArtCatalog.h"

namespace art {

void AddMenuCollections(std::vector<ArtGroup>& groups) {
    (void)groups;
}

}  // namespace art
