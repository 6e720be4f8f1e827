#pragma once

#include "util/Installed.h"

namespace QN_Util {

// Which folder table the texture manager searches. The choice is one of the player's settings, kept by the
// options record of the game data, which lends the record here while it runs; without one the high-resolution
// folders are used.
class TextureFolderChoice {
public:
    virtual bool UsesHighResTextures() const = 0;

protected:
    ~TextureFolderChoice() = default;
};

inline Installed<const TextureFolderChoice> textureFolderChoice;

} // namespace QN_Util
