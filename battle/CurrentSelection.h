#pragma once

#include "battle/SelectList.h"

namespace QN_AI {

// The player's current selection on this machine: the battle view reads and changes it, orders carry copies of
// it. View state: no part of the battle's hash, and nothing the simulation reads.
inline SelectList CurrentSelection;

} // namespace QN_AI
