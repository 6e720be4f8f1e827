#pragma once

#include "battle/records/BattleNeighbours.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "util/GameClock.h"
#include "util/Installed.h"

#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/battle/records/support/RecordingCombatLink.h"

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

// A grid of 100 x 100 units from the origin whose outer ring of squares is the 4 units along each edge; a started move
// heads straight for its target.
class EdgedCombat : public RecordingCombatLink {
public:
    static constexpr float kEdge = 100.0f;
    static constexpr float kRing = 4.0f;

    engine::Vector3 clamp_to_grid(const engine::Vector3& point) override;
    bool on_grid(const engine::Vector3& point) override;
    bool in_outer_square_ring(const engine::Vector3& point) override;
    void start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode, std::int32_t range,
                    std::int32_t delay) override;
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

// Group events by type and group.
using GroupEvents = std::vector<std::pair<std::int32_t, battle::GroupIndex>>;
// The lines a message queue shows this machine, each with its group.
using ShownLines = std::vector<std::pair<std::string, battle::GroupIndex>>;

// Groups of riflemen on the fixture's grid; the engine runs for headings and lengths.
class GroupsOnGrid : public LoadedBattleTest {
protected:
    GroupsOnGrid();
    ~GroupsOnGrid() override;

    // `teams` teams of `members` fit riflemen each, standing from (x, z) along x, one team a unit further along z.
    battle::full_group& Group(float x, float z, battle::Side side = 0, int teams = 1, int members = 3);
    static battle::soldier& Man(const battle::full_group& group, int n);

    EdgedCombat combat_;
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
