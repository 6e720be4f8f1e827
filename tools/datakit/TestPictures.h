#pragma once

#include "tools/datakit/Picture.h"

#include <cstdint>
#include <string_view>

namespace datakit {

// Pictures for tests and the default data set. Each says what it is in a label where the label fits, so that a
// screenshot shows which picture is where.

// Black or white, whichever shows on the colour.
std::uint32_t ContrastingInk(std::uint32_t colour);

// One colour, with `name` and the size ("ARROW 64X32") in the top-left corner, 2 pixels in from each edge, in
// black or white, whichever shows. A picture too small for the whole label has none.
Picture LabelledPicture(std::string_view name, std::int32_t width, std::int32_t height, std::uint32_t colour);

// Quadrants of red, green, blue and white (top left, top right, bottom left, bottom right), each labelled in black
// with its colour's name at its centre, and the title in the top-left corner of the red one.
Picture TestCard(std::int32_t width, std::int32_t height, std::string_view title);

} // namespace datakit
