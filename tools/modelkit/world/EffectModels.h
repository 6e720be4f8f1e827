#pragma once

#include "tools/modelkit/KitModels.h"

#include <vector>

namespace modelkit {

// The victory flags, "models/vflags/vflag_<owner><set>.dff" for owners 0, 1, 2 (neutral) and sets 0 and 1 (the
// second a taller pole): a pole with a cloth in the owner's colour. The five pieces of explosion debris,
// "models/vflags/exp_debree_0<n>.dff", small boxes of rubble. Both hang their boxes on a frame below the bare root
// frame that carries a hierarchy of one node (id kEffectNodeId), which the animations beside them drive; the root
// is left to the game to place, turn and scale. And the two sides' hand grenades, "models/qn_us_grenade_qz.dff" (an
// egg) and "models/qn_ge_grenade_qz.dff" (a head on a stick), textured by the pictures of the same names. Empty
// when the engine cannot make them.
inline constexpr engine::Rgba kFlagColours[] = {{40, 80, 220, 255}, {200, 40, 40, 255}, {235, 235, 235, 255}};
inline constexpr std::int32_t kEffectNodeId = 1;
std::vector<ModelFile> EffectModelFiles();

} // namespace modelkit
