#pragma once

#include "util/2d/TextureFolderChoice.h"

namespace util2dtest {

// The texture folder setting as a test chooses it, in place of the options record.
struct FolderChoice : QN_Util::TextureFolderChoice {
    bool UsesHighResTextures() const override { return highResTextures; }

    bool highResTextures = true;
};

} // namespace util2dtest
