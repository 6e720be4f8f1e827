#pragma once

#include "tools/datakit/Picture.h"

#include <string>
#include <vector>

namespace datakit {

// The pictures of the units' models (the model kit writes the models), by texture name: the soldiers' uniforms, in
// every skin variant of each nationality's cloth, and their faces; the vehicles' painted steel, tracks and tyres,
// near white so that each part's own colour in the model tints them, and the sides' markings.
struct UnitTexture {
    std::string name;
    Picture picture;
};
std::vector<UnitTexture> UnitTextures();

} // namespace datakit
