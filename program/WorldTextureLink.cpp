/*
 * Passes both calls to global functions; the leading :: keeps each method from calling itself.
 */
#include "program/WorldTextureLink.h"

#include "world/textures/TextureFolders.h"
#include "world/trees/TreeModels.h"

void WorldTextureLink::SetTextureFolders(std::int32_t highResolution) {
    ::SetTextureFolders(highResolution);
}

void WorldTextureLink::ReleaseTrees() {
    ::ReleaseTrees();
}
