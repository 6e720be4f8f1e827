#pragma once

#include "gamedata/GroupList.h"
#include "util/String.h"

#include <cstdint>
#include <vector>

// The steps that lead a single battle into play, as mission selection, the strategic map and the task-force purchase
// take them: shared by the purchase and by the headless battle runner, so that a battle played from either is made
// alike.
namespace screens {

// The players' lists and points as the task-force purchase holds them while the player buys, by player slot: the
// groups that can be bought, the groups of the force, and the points left.
struct TaskForces {
    std::vector<RVI::GroupList> available;
    std::vector<RVI::GroupList> chosen;
    std::vector<std::int32_t> points;
};
// The slot CopyFromPlayers skips in single play: none.
inline constexpr std::int32_t kNoSlotSkipped = 2;

// "game\battles\<name>.btl" becomes the current campaign of single play (game type battle, no saved game, save name
// "default"), the player manager holds its two players afresh, and they receive the battle's groups to buy and its
// purchase points for their sides; the options' side is the local player's. False, with no current campaign, when
// the file does not load.
bool MakeBattleCurrent(const QN_Util::String& name);

// Every slot's lists and points but the skipped one's (which stay empty and 0).
TaskForces CopyFromPlayers(std::int32_t skippedSlot);
// Every slot's lists and points go to the player manager; the reserves of the available lists are dropped first.
void CopyToPlayers(TaskForces& forces);

// The forces go to the players and the battle is created from them and the current campaign's battle (the computer
// buys its force there). Both generators are seeded with `seed` just before, counters at 0: the seed the machines
// held when the forces were settled, so that the build's draws fall alike whichever frame each builds it after. The
// seed kept for later then moves on (QN_Util::SpendSeedOnBattle), so that the next battle draws men of its own.
void CreateBattleFromForces(TaskForces& forces, std::uint32_t seed);
// What the purchase does in the update that loads the battle: the keep-alive check off while it loads, the battle
// created from the forces and the seed and, once it is made, the data-loaded event posted (the current phase, the next
// frame turn, the local slot) and the battle file's console lines run in order.
void LoadBattle(TaskForces& forces, std::uint32_t seed);

} // namespace screens
