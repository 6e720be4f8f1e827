#pragma once

#include "tools/modelkit/KitModels.h"

#include <vector>

namespace modelkit {

// The victory flags, "models/vflags/vflag_<owner><set>.dff" for owners 0, 1, 2 (neutral) and sets 0 and 1 (the
// second a taller pole): a pole with a cloth in the owner's colour. And the five pieces of explosion debris,
// "models/vflags/exp_debree_0<n>.dff", small boxes of rubble. Empty when the engine cannot make them.
inline constexpr engine::Rgba kFlagColours[] = {{40, 80, 220, 255}, {200, 40, 40, 255}, {235, 235, 235, 255}};
std::vector<ModelFile> EffectModelFiles();

} // namespace modelkit
