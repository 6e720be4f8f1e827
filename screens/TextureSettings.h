#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace screens {

// What the options screen asks of the battlefield world when the player changes the texture resolution: the texture
// manager's folders, and the trees made from the old folders let go so that the next battle makes them anew. The
// program installs the world's own; without one nothing is asked.
class TextureSettings {
public:
    virtual ~TextureSettings() = default;
    // 1 for the high-resolution folders, 0 for the low ones.
    virtual void SetTextureFolders(std::int32_t highResolution) = 0;
    virtual void ReleaseTrees() = 0;
};

inline QN_Util::Installed<TextureSettings> textureSettings;

} // namespace screens
