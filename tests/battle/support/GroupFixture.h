#pragma once

#include "battle/records/BattleNeighbours.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "util/GameClock.h"
#include "util/Installed.h"

#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/battle/support/OpenBattlefield.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace battletest {

class ManualClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return now; }
    std::int32_t now = 0;
};

// Side 0 looks along +x, side 1 along -x.
class FacingSides : public battle::NothingAround {
public:
    engine::Vector3 side_reference_vector(std::int32_t side) override { return {side == 0 ? 1.0f : -1.0f, 0.0f, 0.0f}; }
};

// Writes down the groups reported ready.
class RecordingReadyGroups : public battle::ForceManagers {
public:
    void report_group_ready(battle::GroupIndex group) override { ready.push_back(group); }
    std::vector<battle::GroupIndex> ready;
};

// The delay before the move a started move queued for him, or -1 while he has no move queued.
std::int32_t QueuedMoveDelay(const battle::soldier& man);

// Group events by type and group.
using GroupEvents = std::vector<std::pair<std::int32_t, battle::GroupIndex>>;
// The lines a message queue shows this machine, each with its group.
using ShownLines = std::vector<std::pair<std::string, battle::GroupIndex>>;

// Groups of riflemen on open ground of 100 x 100 units from the origin, whose grids are the battle's; the engine runs
// for headings and lengths.
class GroupsOnGrid : public LoadedBattleTest {
protected:
    // `teams` teams of `members` fit riflemen each, standing from (x, z) along x, one team a unit further along z.
    battle::full_group& Group(float x, float z, battle::Side side = 0, int teams = 1, int members = 3);
    static battle::soldier& Man(const battle::full_group& group, int n);

    enginetest::ScopedScriptedEngine engine_;
    OpenBattlefield ground_{40};
};

// With a game clock, sides facing each other and recorded ready groups.
class GroupFixture : public GroupsOnGrid {
protected:
    // What the battle's queue showed since the last call.
    static ShownLines TakeShown();
    // What a queue of its own shows of these events: what the battle's must show after the same posts.
    static ShownLines ShownOf(const GroupEvents& events);

    ManualClock clock_;
    FacingSides sides_;
    RecordingReadyGroups recorded_;

private:
    QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> useClock_{QN_Util::gameClock, clock_};
    QN_Util::ScopedInstall<decltype(battle::battleNeighbours)> useSides_{battle::battleNeighbours, sides_};
    QN_Util::ScopedInstall<decltype(battle::forceManagers)> useManagers_{battle::forceManagers, recorded_};
};

} // namespace battletest
