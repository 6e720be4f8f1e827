#pragma once

#include "tools/datakit/painting/Picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The pictures of the units' models (the model kit writes the models), by texture name: the soldiers' uniforms, in
// every skin variant of each nationality's cloth, and their faces; the vehicles' painted steel, tracks and tyres,
// near white so that each part's own colour in the model tints them, and the sides' markings.
// The nationalities' cloth (US olive drab, German field grey), in the order of kSkinNations.
inline constexpr std::array<std::uint32_t, 2> kUniformCloth = {0x8A7E52, 0x7E8474};

struct UnitTexture {
    std::string name;
    Picture picture;
};
std::vector<UnitTexture> UnitTextures();
// A plain part's picture, `size` pixels square: the colour with a faint grain (a grenade, a painted plate).
Picture PaintedSurface(std::uint32_t colour, std::int32_t size);

} // namespace datakit
