#include "assets/art/ArtCatalog.h"

namespace art {

void AddPanelCollections(std::vector<ArtGroup>& groups) {
    (void)groups;
}

}  // namespace art
