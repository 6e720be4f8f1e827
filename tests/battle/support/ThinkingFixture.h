#pragma once

#include "battle/records/GroupMorale.h"
#include "shell/base/Neighbours.h"
#include "util/GameClock.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/support/OpenBattlefield.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace battletest {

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

// A battle whose soldiers think, with the clock the test's. Until the test lays open ground, there are no grids:
// everyone sees everyone, but nobody moves, changes posture or finds danger or a crowd where he stands.
class ThinkingTest : public BattleTest {
protected:
    // The open ground's surface, where a man must stand to see over it.
    static constexpr float kGround = 5.0f;

    ThinkingTest();
    ~ThinkingTest() override;

    // A fit soldier of unit `unitId` in a new one-man team of the group, at the point with the battle's eye heights,
    // in his side's list.
    battle::soldier& NewMember(battle::full_group& group, const engine::Vector3& at, std::int32_t unitId = kRifleman);
    // The weapon he uses becomes the row's: his bare hands for the close-combat row, else a new instance in the
    // first slot, which he is made to use.
    void Arm(battle::soldier& member, std::int32_t row);
    // Armed with the row and `rounds` of its first kind, his fire timer run out.
    void ReadyToFire(battle::soldier& member, std::int32_t row, std::int32_t rounds);
    // The texts the battle posted since the last call.
    std::vector<std::string> TakeTexts();

    // Open ground of 500 x 500 units from the origin, made the battle's grids.
    void LayOpenGround();
    // His cell and square on the ground, as the battle's step keeps them.
    void PlaceOnGround(battle::soldier& member);
    // The danger the ground's square under him holds for his side.
    void SetSquareDanger(const battle::soldier& member, std::int32_t danger);
    // His cell is marked taken by the other.
    void Crowd(const battle::soldier& member, const battle::soldier& other);
    // How far from the point he was sent to his last cover search may have put him: within half the search's side
    // and one cell.
    static float CoverReach(const battle::soldier& member);

    // Headings are taken with the engine's lengths.
    enginetest::ScopedScriptedEngine engine_;
    ThinkingClock clock_;
    std::optional<OpenBattlefield> ground_;
};

} // namespace battletest
