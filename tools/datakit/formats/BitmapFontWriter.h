#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// A bitmap font: its picture ("<name>.bmp", white glyphs on black, the red channel is each pixel's coverage) and its
// glyph table ("<name>.txt": a line "+", the character, then left, top, right and bottom for each glyph; other lines
// are comments).
struct BitmapFontFiles {
    Picture picture;
    std::string table;
};

// The kit's label font at `scale`: each character of `characters` in a cell of its own, 16 cells to a row. A space
// gets a blank glyph; characters the label font does not draw get none.
BitmapFontFiles LabelBitmapFont(std::string_view characters, std::int32_t scale);

} // namespace datakit
