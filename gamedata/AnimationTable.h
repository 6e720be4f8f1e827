#pragma once

#include "gamedata/ColumnRun.h"
#include "gamedata/SlotRecord.h"

#include <array>
#include <cstdint>
#include <span>

namespace RV_GameSystem {

constexpr std::int32_t kAnimationCount = 25000;

namespace animation_slot {
constexpr int kDistance = 3;
constexpr int kLoops = 5;
constexpr int kFollowOn = 7;
} // namespace animation_slot

// One animation: its number, its values and the animation that follows it when it does not loop.
using AnimationEntry = SlotRecord<10>;

// Entry n describes animation n; the index names the entry each animation number plays.
inline std::array<AnimationEntry, kAnimationCount> AnimationTable{};
inline std::array<std::int32_t, kAnimationCount> AnimationIndex{};

std::span<const ColumnRun> AnimationColumns();

// The default index: model sets without animations of their own play those of set 0 or set 1.
void BuildAnimationIndexTable();
// Reads every "*.azz" file of the data folder, in the order of their names; a later file overrides an earlier
// one's animations.
void LoadAnimationDatabases();
// Reads one animation file of the data folder; false when it cannot be opened. Lines whose number lies outside
// the table are skipped.
bool LoadAnimationFile(std::string_view fileName);

} // namespace RV_GameSystem
