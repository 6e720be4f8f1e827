#pragma once

#include "tools/datakit/painting/Picture.h"

#include <optional>
#include <string_view>

namespace datakit {

// The pictures of the world's models the kit paints, by the texture names the model kit's materials carry:
// "bldg_wall" (the enterable farmhouse's dressed stone) and "house_wall" (half-timbering over cream plaster), each
// a long side with its door and windows on the top half and a gable end with its windows on the bottom half, the top
// rows of each plain wall for the gables; "house_roof", slates in courses, the ridge at the top; "tree_bark" and
// "tree_leaves", bark and a mass of leaves, without gaps. None for any other name.
std::optional<Picture> WorldModelPicture(std::string_view name, std::int32_t side);

} // namespace datakit
