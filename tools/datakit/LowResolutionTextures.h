#pragma once

#include "tools/datakit/painting/Picture.h"

#include <optional>
#include <string>
#include <string_view>

namespace datakit {

// The picture at half its width and height (at least one pixel each way), each pixel the mean of the block it covers.
// Black stands for "transparent" in colour-keyed textures and masks: a block more than half black stays black, and
// black pixels add nothing to the mean of one that is not, so that no dark fringe grows where a picture meets its key.
Picture HalfSizePicture(const Picture& picture);

// The low-resolution copy of a texture file of the high-resolution set ("textures/..."): the file of the same name
// under "textureslr/", an uncompressed 24-bit picture at half its size and any other file as it is. Nothing for a
// file outside the high-resolution folders, or for the interface's pictures, which each set holds at full size.
struct LowResolutionFile {
    std::string name;
    std::string bytes;
};
std::optional<LowResolutionFile> LowResolutionCopy(std::string_view name, const std::string& bytes);

} // namespace datakit
