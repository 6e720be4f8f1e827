/*
 * Plays a commander's clicks against OrderPlacementClass and checks what is sent. SetOrderMode
 * starts a leg that follows the cursor, a click commits it as pending, and the pending orders go
 * out together in the first step without Shift. So the tests look at markers and pending counts
 * while Shift is held, and at the queues, the replay and the posted messages after its release.
 * Markers are numbered from 1, and the highest number is the leg still following the cursor.
 */
#include "battleview/orders/OrderPlacementClass.h"
#include "tests/battleview/orders/OrderFixture.h"

#include "battle/records/BattleMessageTexts.h"
#include "battle/records/BattleMessages.h"
#include "battleview/markers/SamePoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ordertest {
namespace {

using Placement = OrderPlacementClass;
// These phase numbers serve both as the manager's current phase and as indices into its queues.
constexpr std::int32_t kBattle = QN_Net::Event::kBattlePhase;
constexpr std::int32_t kDeployment = QN_Net::Event::kDeploymentPhase;

TEST_F(OrderPlacementTest, ShiftChainsLegsThatIssueTogetherWhenItIsReleased) {
    placement_.SetOrderMode(Placement::kAssault, leader_);
    // Each click holds Shift, so it commits a leg and leaves the mode active for the next one.
    EXPECT_TRUE(Click(10, 10, true));
    EXPECT_TRUE(Click(20, 30, true));
    EXPECT_TRUE(Click(40, 50, true));
    EXPECT_EQ(placement_.GetPendingCount(), 3);
    EXPECT_TRUE(placement_.IsChaining());
    EXPECT_TRUE(Queued(kBattle).empty());
    // The three committed legs and the one following the cursor, each starting where the one before ended.
    ASSERT_EQ(placement_.GetMarkerCount(), 4);
    // The first leg starts at the group's centre, (5, 0, 5) from the fixture; marker 4 has no
    // click of its own yet and starts at the third one's point.
    EXPECT_TRUE(SamePoint(placement_.GetMarker(1)->GetStart(), group_->centre));
    EXPECT_TRUE(SamePoint(placement_.GetMarker(2)->GetStart(), {10.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(SamePoint(placement_.GetMarker(3)->GetStart(), {20.0f, 0.0f, 30.0f}));
    EXPECT_TRUE(SamePoint(placement_.GetMarker(4)->GetStart(), {40.0f, 0.0f, 50.0f}));
    // Nothing is announced while the chain is open. The call also empties the list, so the count
    // after the release covers the release alone.
    EXPECT_EQ(MessagesPosted(), 0);

    // This step releases Shift without a press: it sends all three orders, yet answers false
    // because no click was used.
    EXPECT_FALSE(Step(40, 50, false));
    const std::vector<const QN_Net::Order*> orders = Queued(kBattle);
    ASSERT_EQ(orders.size(), 3u);
    // Only the legs after the first are marked as appended.
    const std::uint8_t modes[] = {0, 1, 1};
    const engine::Vector3 targets[] = {{10, 0, 10}, {20, 0, 30}, {40, 0, 50}};
    for (std::size_t k = 0; k < orders.size(); ++k) {
        EXPECT_EQ(orders[k]->GetClassInfo(), &QN_Net::OrderMove::classInfo);
        EXPECT_EQ(orders[k]->kind, 0);
        EXPECT_EQ(orders[k]->append, modes[k]);
        // The whole chain goes out for one turn, not one turn per leg.
        EXPECT_EQ(orders[k]->turn, net_.nextFrameTurn);
        EXPECT_EQ(orders[k]->player, 0);
        EXPECT_TRUE(orders[k]->selection.ContainsGroup(group_->group_index));
        EXPECT_TRUE(SamePoint(static_cast<const QN_Net::PointOrder*>(orders[k])->target, targets[k]));
    }
    EXPECT_EQ(net_.replay.GetCount(), 3);
    // Three orders but a single message, since only the first of a batch is announced.
    EXPECT_EQ(MessagesPosted(), 1);
    EXPECT_FALSE(placement_.IsActive());
    EXPECT_EQ(placement_.GetMarkerCount(), 0);
    EXPECT_EQ(placement_.GetPendingCount(), 0);
}

// A pointer moved and pressed within one frame, as quick clicks come through the window system: each leg ends where
// its click was, not where the pointer lay a frame before.
TEST_F(OrderPlacementTest, AClickCommitsThePointUnderItThoughThePointerJustMoved) {
    placement_.SetOrderMode(Placement::kAssault, leader_);
    // Hovers at (10, 10) without pressing. If a click took the previous frame's point, the first
    // leg would end here and not at (20, 30).
    Step(10, 10, true);
    EXPECT_TRUE(Step(20, 30, true, true));
    EXPECT_TRUE(Step(40, 50, true, true));
    // Two committed legs and the one following the cursor.
    ASSERT_EQ(placement_.GetMarkerCount(), 3);
    EXPECT_TRUE(SamePoint(placement_.GetMarker(2)->GetStart(), {20.0f, 0.0f, 30.0f}));
    EXPECT_TRUE(SamePoint(placement_.GetMarker(3)->GetStart(), {40.0f, 0.0f, 50.0f}));

    EXPECT_FALSE(Step(40, 50, false));
    const std::vector<const QN_Net::Order*> orders = Queued(kBattle);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_TRUE(SamePoint(static_cast<const QN_Net::PointOrder*>(orders[0])->target, {20.0f, 0.0f, 30.0f}));
    EXPECT_TRUE(SamePoint(static_cast<const QN_Net::PointOrder*>(orders[1])->target, {40.0f, 0.0f, 50.0f}));
}

TEST_F(OrderPlacementTest, AClickWithoutShiftIssuesAtOnce) {
    placement_.SetOrderMode(Placement::kMarch, leader_);
    // With no Shift held, the click's own step both commits and sends, so no further step is
    // needed.
    EXPECT_TRUE(Click(10, 20, false));
    const std::vector<const QN_Net::Order*> orders = Queued(kBattle);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->kind, 1);
    EXPECT_EQ(orders[0]->append, 0);
    EXPECT_EQ(orders[0]->turn, net_.nextFrameTurn);
    EXPECT_FALSE(placement_.IsActive());
}

TEST_F(OrderPlacementTest, ARightClickDropsTheChainUnissued) {
    placement_.SetOrderMode(Placement::kAssault, leader_);
    Click(10, 10, true);
    Click(20, 20, true);
    // The last argument is the right button. The step answers true because the click was used to
    // cancel.
    EXPECT_TRUE(Step(20, 20, true, false, true));
    EXPECT_FALSE(placement_.IsActive());
    EXPECT_EQ(placement_.GetPendingCount(), 0);
    // Releasing Shift is what sends a chain, so this step shows that the cancelled legs left
    // nothing behind.
    Step(20, 20, false);
    EXPECT_TRUE(Queued(kBattle).empty());
    EXPECT_EQ(net_.replay.GetCount(), 0);
}

TEST_F(OrderPlacementTest, AFortyFirstLegClearsTheChainAndItsFortyOrdersIssueOnRelease) {
    placement_.SetOrderMode(Placement::kCaution, leader_);
    // Places 39 legs. After each click the markers are the committed legs plus the one following
    // the cursor, hence leg + 1.
    for (std::int32_t leg = 1; leg < Placement::kMaxLegs; ++leg) {
        Click(leg, leg, true);
        EXPECT_EQ(placement_.GetMarkerCount(), leg + 1);
    }
    // The fortieth click fills the chain: markers and mode are cleared at once, but the forty
    // orders stay pending because Shift is still held.
    Click(Placement::kMaxLegs, Placement::kMaxLegs, true);
    EXPECT_FALSE(placement_.IsActive());
    EXPECT_EQ(placement_.GetMarkerCount(), 0);
    EXPECT_EQ(placement_.GetPendingCount(), Placement::kMaxLegs);
    // The placement is no longer active, yet it must still handle this release, or the pending
    // orders would never go out. The cursor's place does not matter, as no leg follows it.
    Step(0, 0, false);
    const std::vector<const QN_Net::Order*> orders = Queued(kBattle);
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(Placement::kMaxLegs));
    EXPECT_EQ(orders.front()->append, 0);
    EXPECT_EQ(orders.back()->append, 1);
}

TEST_F(OrderPlacementTest, DuringDeploymentAnOrderGoesToBothPhases) {
    // The fixture starts in the battle phase, so the phase is changed before the order is placed.
    net_.phase = kDeployment;
    placement_.SetOrderMode(Placement::kAssault, leader_);
    Click(10, 10, false);
    const std::vector<const QN_Net::Order*> battle = Queued(kBattle);
    const std::vector<const QN_Net::Order*> deployment = Queued(kDeployment);
    ASSERT_EQ(battle.size(), 1u);
    ASSERT_EQ(deployment.size(), 1u);
    EXPECT_EQ(battle[0]->phase, kBattle);
    // The battle copy is set for turn 1, while the deployment copy below takes the manager's next
    // frame turn. Both have append 0, as each is the first order in its own queue.
    EXPECT_EQ(battle[0]->turn, 1);
    EXPECT_EQ(battle[0]->append, 0);
    EXPECT_EQ(deployment[0]->phase, kDeployment);
    EXPECT_EQ(deployment[0]->turn, net_.nextFrameTurn);
    EXPECT_EQ(deployment[0]->append, 0);
    EXPECT_EQ(deployment[0]->GetClassInfo(), &QN_Net::OrderMove::classInfo);
    // One click, but two replay entries: each phase's copy is recorded.
    EXPECT_EQ(net_.replay.GetCount(), 2);
}

TEST_F(OrderPlacementTest, AnotherOrderHotkeyReplacesOnlyTheCurrentLeg) {
    placement_.SetOrderMode(Placement::kAssault, leader_);
    Click(10, 10, true);
    // Keeps the marker's address, so that the check below proves the committed leg is the same
    // object and was not rebuilt.
    Marker* committed = placement_.GetMarker(1);
    // Takes away only the leg following the cursor and starts one of the new type in its place,
    // from the end of the committed leg at (10, 0, 10).
    placement_.RemoveLastMarker(Placement::kDefend);
    EXPECT_EQ(placement_.GetOrderType(), Placement::kDefend);
    ASSERT_EQ(placement_.GetMarkerCount(), 2);
    EXPECT_EQ(placement_.GetMarker(1), committed);
    EXPECT_EQ(placement_.GetMarker(2)->GetMarkerType(), 5);
    EXPECT_TRUE(SamePoint(placement_.GetMarker(2)->GetStart(), {10.0f, 0.0f, 10.0f}));
}

// What a fire click sends: at a group under the cursor, else at the ground; never at a group in basic training.
TEST_F(OrderPlacementTest, FireAtAGroupUnderTheCursorElseAtTheGround) {
    battle::full_group& enemy = NewGroup(1);
    battle::soldier* target = NewTeam(enemy, 1, battletest::kSchuetze).first_soldier;
    // The model reaches 1 unit each way, so a click at x 30 hits it and one at x 60 finds only
    // ground.
    battlefield_.units.push_back({30.0f, 30.0f, target});
    struct Case {
        std::int32_t x;
        std::uint8_t training;
        const QN_Util::ClassInfo* sent;
    };
    const Case cases[] = {
        {30, 0, &QN_Net::OrderAttackGroup::classInfo},
        {60, 0, &QN_Net::OrderAttackLocation::classInfo},
        {30, 1, &QN_Net::OrderAttackLocation::classInfo},
    };
    // The third case repeats the first click with only the training flag changed, so the flag
    // alone turns the group order into a ground order.
    for (const Case& c : cases) {
        Battle().training_game = c.training;
        // Without this the orders of earlier cases would still be queued and the size check would
        // fail from the second case on.
        net_.queues[kBattle].Clear();
        placement_.SetOrderMode(Placement::kFire, leader_);
        Click(c.x, 30, false);
        const std::vector<const QN_Net::Order*> orders = Queued(kBattle);
        ASSERT_EQ(orders.size(), 1u) << c.x << " " << int{c.training};
        EXPECT_EQ(orders[0]->GetClassInfo(), c.sent) << c.x << " " << int{c.training};
        EXPECT_EQ(orders[0]->kind, 0);
        if (c.sent == &QN_Net::OrderAttackGroup::classInfo) {
            EXPECT_EQ(static_cast<const QN_Net::OrderAttackGroup*>(orders[0])->target_group, enemy.group_index);
        }
    }
}

TEST_F(OrderPlacementTest, OnTheOverlayMapOrdersGoToItsPointsAndIcons) {
    battle::full_group& enemy = NewGroup(1);
    NewTeam(enemy, 1, battletest::kSchuetze);
    // No unit is put on the flat battlefield here, so an enemy group can only be found through the
    // map's icon.
    markers_.overlayMap.shown = true;
    markers_.overlayMap.enemyGroup = enemy.group_index;
    placement_.SetOrderMode(Placement::kMarch, leader_);
    Click(10, 20, false);
    placement_.SetOrderMode(Placement::kFire, leader_);
    Click(30, 40, false);
    const std::vector<const QN_Net::Order*> orders = Queued(kBattle);
    ASSERT_EQ(orders.size(), 2u);
    // Height 2 shows that the point came from the overlay map: the flat battlefield's ground is at
    // height 0.
    EXPECT_TRUE(SamePoint(static_cast<const QN_Net::PointOrder*>(orders[0])->target, {10.0f, 2.0f, 20.0f}));
    ASSERT_EQ(orders[1]->GetClassInfo(), &QN_Net::OrderAttackGroup::classInfo);
    EXPECT_EQ(static_cast<const QN_Net::OrderAttackGroup*>(orders[1])->target_group, enemy.group_index);

    // Off the picture there is no ground: the legs hide and a click sends nothing new.
    markers_.overlayMap.onMap = false;
    // The fire click ended its mode, so a new leg is needed to see it hidden.
    placement_.SetOrderMode(Placement::kMarch, leader_);
    Step(500, 500, false);
    EXPECT_TRUE(placement_.AreMarkersHidden());
}

// Only the first order of a released batch is announced, as its class and kind say.
TEST_F(OrderPlacementTest, TheFirstOrderOfABatchIsAnnouncedByItsKind) {
    namespace text = battle::message_text;
    struct Case {
        std::int32_t type;
        int first;
        int second;
    };
    // A second text of 0 means the message ends with the first one; the three support types join
    // two texts.
    const Case cases[] = {
        {Placement::kCaution, text::kOrderedSneak, 0},
        {Placement::kDefend, text::kOrderedDefend, 0},
        {Placement::kAmbush, text::kOrderedAmbush, 0},
        {Placement::kHide, text::kOrderedHide, 0},
        {Placement::kFire, text::kOrderedAttack, 0},
        {Placement::kSmoke, text::kOrderedSmoke, 0},
        {Placement::kArtillery, text::kArtilleryBarrage, text::kCalledIn},
        {Placement::kAirAttack, text::kAirAttack, text::kCalledIn},
        {Placement::kNavalBarrage, text::kNavalBarrage, text::kCalledIn},
    };
    for (const Case& c : cases) {
        placement_.SetOrderMode(c.type, leader_);
        Click(10, 10, false);
        QN_Util::String line;
        battle::GroupIndex group = battle::kNone;
        std::int32_t importance = 0;
        // Takes the batch's message out of the list, so the count at the end of the loop must be 0
        // if only one was posted.
        ASSERT_TRUE(Battle().messages.PopMessage(line, group, importance)) << c.type;
        QN_Util::String expected = battle::battle_message_text(c.first);
        if (c.second != 0) {
            expected += battle::battle_message_text(c.second);
        }
        const std::u16string& whole = line.Text();
        // Only the end is compared, so whatever the line puts before the order's text does not
        // matter here.
        EXPECT_TRUE(whole.ends_with(expected.Text())) << c.type;
        EXPECT_EQ(MessagesPosted(), 0) << c.type;
    }
}

TEST_F(OrderPlacementTest, ADeployClickOutsideTheDeploymentSquaresDoesNothing) {
    net_.phase = kDeployment;
    placement_.SetOrderMode(Placement::kDeploy, leader_);
    // The click counts as used although it commits nothing, and the mode stays active, so the
    // player can click again elsewhere.
    EXPECT_TRUE(Click(10, 10, false));
    EXPECT_EQ(placement_.GetPendingCount(), 0);
    EXPECT_TRUE(Queued(kDeployment).empty());
    EXPECT_TRUE(placement_.IsActive());
}

TEST_F(OrderPlacementTest, OutsideGroupModeNothingIsCommitted) {
    // Overrides the group mode set by the fixture.
    Battle().debug_cycling.mode = 0;
    placement_.SetOrderMode(Placement::kAssault, leader_);
    EXPECT_FALSE(Click(10, 10, false));
    // Called directly, past the mouse handling, to show that both commit methods refuse on their
    // own outside group mode.
    EXPECT_FALSE(placement_.CommitMove(0));
    EXPECT_FALSE(placement_.CommitSupport(0));
    EXPECT_EQ(placement_.GetPendingCount(), 0);
    EXPECT_TRUE(Queued(kBattle).empty());
}

TEST_F(OrderPlacementTest, TheOrderingSoldierIsKeptByIndexAndMayLeaveTheBattle) {
    placement_.SetOrderMode(Placement::kFire, leader_);
    EXPECT_EQ(placement_.GetOrderingSoldier(), leader_->identity.soldier_index);
    // Moved after the mode was set: the fire leg's start must follow, so the position is read
    // during the step and not kept from SetOrderMode. A fire leg starts at the soldier, not at the
    // group's centre.
    leader_->position = {3.0f, 0.0f, 4.0f};
    Step(10, 10, false);
    EXPECT_TRUE(SamePoint(placement_.GetMarker(1)->GetStart(), leader_->position));
    // From here the kept index finds no soldier. The start stays at the last known position while
    // the end goes on following the cursor. The expected point is written as numbers, because
    // leader_ should not be read after the removal.
    Battle().remove_soldier(placement_.GetOrderingSoldier());
    Step(20, 20, false);
    EXPECT_TRUE(SamePoint(placement_.GetMarker(1)->GetStart(), {3.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(SamePoint(placement_.GetMarker(1)->GetEnd(), {20.0f, 0.0f, 20.0f}));
}

TEST_F(OrderPlacementTest, WithoutGroundUnderTheCursorTheLegsHide) {
    placement_.SetOrderMode(Placement::kAssault, leader_);
    // Gives the placement one good ground point, which it must keep while the ground is missing.
    Step(10, 10, false);
    battlefield_.groundMissing = true;
    Step(20, 20, false);
    EXPECT_TRUE(placement_.AreMarkersHidden());
    EXPECT_TRUE(placement_.GetMarker(1)->IsHidden());
    // The target stays at the last point found, (10, 0, 10), and does not take the cursor's (20,
    // 20).
    EXPECT_TRUE(SamePoint(placement_.GetTargetPoint(), {10.0f, 0.0f, 10.0f}));
    battlefield_.groundMissing = false;
    // The same cursor position as before: the ground's return alone is enough to show the leg
    // again.
    Step(20, 20, false);
    EXPECT_FALSE(placement_.GetMarker(1)->IsHidden());
}

} // namespace
} // namespace ordertest
