#pragma once

#include "screens/TextureSettings.h"

// The options screen's texture choice as the battlefield world takes it: the texture manager's folder set, whose
// folders are also the engine's image search path, and the tree species, reloaded so that their textures follow.
class WorldTextureLink : public screens::TextureSettings {
public:
    void SetTextureFolders(std::int32_t highResolution) override;
    void ReleaseTrees() override;
};
