#include "program/WorldTextureLink.h"

#include "world/textures/TextureFolders.h"

void WorldTextureLink::SetTextureFolders(std::int32_t highResolution) {
    ::SetTextureFolders(highResolution);
}
