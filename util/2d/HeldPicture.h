#pragma once

#include "util/String.h"

#include <cstdint>
#include <vector>

namespace QN_Util {

// A picture the texture manager keeps in memory after reading it, so that the tiles cut from one file one after
// another read it once. There are two: the image buffer and the mask buffer.
struct HeldPicture {
    String path; // of the file held; empty when none is
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows of `width` pixels, top row first

    // 0 outside the picture.
    std::uint32_t At(std::int32_t x, std::int32_t y) const;
};

HeldPicture& ImageBuffer();
HeldPicture& MaskBuffer();

// Reads the BMP file at `path` into `held` unless it is the file held already (the same path, case and all).
// After a failed read nothing is held, since the pixels may be partly overwritten.
bool LoadHeldPicture(HeldPicture& held, const String& path);
// Both buffers let go of what they hold, so that the next load of any path reads its file: the same name may stand
// for another file once the current folder has changed.
void ForgetHeldPictures();

} // namespace QN_Util
