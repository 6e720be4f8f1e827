#pragma once

#include "battle/records/GroupMorale.h"
#include "shell/base/Neighbours.h"
#include "util/GameClock.h"

#include "tests/battle/records/support/RecordingCombatLink.h"
#include "tests/battle/records/support/TestBattle.h"

#include <cstdint>
#include <vector>

namespace battletest {

// Combat as thinking sees it: the recording link, with the posture changes written down and the square's threat,
// the crowded cell and the weapon in use the test's to choose.
class ThinkingCombat : public RecordingCombatLink {
public:
    std::int32_t set_posture(battle::soldier& member, std::int32_t posture) override;
    std::int32_t square_threat(const battle::soldier& /*member*/) override { return threat; }
    bool cell_taken_by_other(const battle::soldier& /*member*/) override { return cellTaken; }
    std::int32_t weapon_of_slot(const battle::soldier& member, std::int32_t slot) override;

    struct PostureChange {
        battle::SoldierIndex soldier;
        std::int32_t posture;
    };
    std::vector<PostureChange> postures;
    std::int32_t threat = 0;
    bool cellTaken = false;
    // The weapon-table row every slot holds; -1 leaves the soldier's own.
    std::int32_t weaponRow = battle::kNone;
};

// The game clock and the network's turns, as the test sets them.
class ThinkingClock : public QN_Util::GameClock, public shell::NetServices {
public:
    std::int32_t GameClockMilliseconds() const override { return now; }
    std::int64_t PresentTurn() const override { return turn; }
    std::int64_t NextFrameTurn() const override { return nextFrameTurn; }

    std::int32_t now = 0;
    std::int64_t turn = 0;
    std::int64_t nextFrameTurn = 0;
};

// A battle whose soldiers think: the recording combat answers as the test sets it, everyone sees everyone (there are
// no grids to hide behind), and the clock is the test's.
class ThinkingTest : public BattleTest {
protected:
    ThinkingTest();
    ~ThinkingTest() override;

    // A fit soldier of unit `unitId` in a new one-man team of the group, at the point, in his side's list.
    battle::soldier& NewMember(battle::full_group& group, const engine::Vector3& at, std::int32_t unitId = kRifleman);
    // The texts the battle posted since the last call.
    std::vector<std::string> TakeTexts();

    ThinkingCombat thinking_;
    ThinkingClock clock_;
};

} // namespace battletest
