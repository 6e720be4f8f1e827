#include "battleview/BattlefieldPickingLink.h"
#include "battle/CurrentSelection.h"
#include "battle/records/ShellSoldier.h"
#include "battleview/orders/SelectionBoxClass.h"
#include "gamedata/AIOptionsC.h"
#include "tests/battleview/orders/OrderFixture.h"
#include "tests/shell/base/support/PlayedSide.h"

#include <gtest/gtest.h>

namespace ordertest {
namespace {

// The fixture's group of side 0 stands at x 0-1, z 0; a second one of side 0 at x 100-101 and an enemy group at x 5-6.
class BattlefieldPickingLinkTest : public OrderPlacementTest {
protected:
    BattlefieldPickingLinkTest() {
        battle::full_group& far = NewGroup(0);
        NewTeam(far, 2, battletest::kRifleman, 100.0f);
        farGroup_ = far.group_index;
        battle::full_group& enemy = NewGroup(1);
        NewTeam(enemy, 2, battletest::kSchuetze, 5.0f);
        enemyMan_ = enemy.first_soldier;
    }
    ~BattlefieldPickingLinkTest() override { selectionBox.Hide(); }

    // A drag from one corner to the other, released.
    bool Drag(const shell::PickPoint& from, const shell::PickPoint& to) {
        link_.ShowBox(from);
        link_.SetBoxSecondCorner(to);
        link_.UpdateBox(0.035f);
        link_.HideBox();
        return link_.SelectGroupsInBox();
    }

    battle::GroupIndex farGroup_ = battle::kNone;
    battle::soldier* enemyMan_ = nullptr;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    BattlefieldPickingLink link_;
};

TEST_F(BattlefieldPickingLinkTest, ADraggedBoxReplacesTheSelectionWithTheLocalGroupsInside) {
    QN_AI::CurrentSelection = QN_AI::SelectList(farGroup_);
    EXPECT_TRUE(Drag({-5.0f, 0.0f, -5.0f}, {10.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(link_.BoxHidden());
    EXPECT_EQ(QN_AI::CurrentSelection.GetGroupCount(), 1);
    EXPECT_TRUE(QN_AI::CurrentSelection.ContainsGroup(group_->group_index));
}

TEST_F(BattlefieldPickingLinkTest, ABoxOverNoGroupKeepsTheSelection) {
    QN_AI::CurrentSelection = QN_AI::SelectList(farGroup_);
    EXPECT_FALSE(Drag({40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, 40.0f}));
    EXPECT_EQ(QN_AI::CurrentSelection, QN_AI::SelectList(farGroup_));
}

// A click picks the men of the side the player manager gives this machine, in single play as in a network game; the
// other side's men are enemies, picked only when seen.
TEST_F(BattlefieldPickingLinkTest, TheEnemyIsTheSideThisMachineDoesNotPlay) {
    ASSERT_NE(enemyMan_, nullptr);
    for (const std::int32_t played : {0, 1}) {
        const shell::test::PlayedSide side(played);
        EXPECT_EQ(link_.IsEnemy(*battle::shell_handle(leader_)), played != 0) << "side 0 with side " << played;
        EXPECT_EQ(link_.IsEnemy(*battle::shell_handle(enemyMan_)), played != 1) << "side 1 with side " << played;
    }
}

TEST_F(BattlefieldPickingLinkTest, TheDragWaitsWhileAnOrderIsBeingPlaced) {
    EXPECT_FALSE(link_.OrderPlacementIdle());
    const QN_Util::ScopedInstall usePlacement(orderPlacement, placement_);
    EXPECT_TRUE(link_.OrderPlacementIdle());
    placement_.SetOrderMode(OrderPlacementClass::kAssault, leader_);
    EXPECT_FALSE(link_.OrderPlacementIdle());
}

} // namespace
} // namespace ordertest
