#pragma once

#include "tools/datakit/painting/LightPictures.h"

#include <cstdint>
#include <vector>

namespace datakit {

// The tracers' pictures ("Tracer0", "Tracer0_rifle", ...), each once though several kinds share one, square and
// laid over the streak's quads: across it from the left edge to the right, along it from the top row (where the
// streak's mesh starts) to the bottom. The game adds their light onto the scene, the mask saying how much of it
// shows. A bullet's or shell's tracer is a thin core, white-hot at its head in the top rows, fading to nothing at
// its sides and towards its tail at the bottom row; a pistol's, a rifle's and a submachine gun's thinner and dimmer
// than a machine gun's, a tank's shell broader and brighter. The anti-tank rocket's trail grows from the muzzle at the
// top, where it fades to nothing, to its burning motor near the bottom; the flame's jet widens, ragged, from the top
// and dies away at the bottom.
inline constexpr std::int32_t kTracerPictureSide = 64;
std::vector<MaskedPicture> TracerPictures();

} // namespace datakit
