#pragma once

namespace QN_Util {
class StateHasher;
}

// The effect pools' share of the battle-state hash: shots add to them and their updates draw from the shared
// generator, so every field the simulation moves joins it; what only drawing changes does not.
void AddEffectsToStateHash(QN_Util::StateHasher& hasher);
