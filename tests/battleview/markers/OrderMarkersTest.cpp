#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battleview/markers/OrderMarkersClass.h"
#include "tests/battle/records/support/TestBattle.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

namespace markertest {
namespace {

class OrderMarkersTest : public battletest::BattleTest {
protected:
    std::uint64_t Digest() {
        QN_Util::StateHasher hasher;
        Battle().AddToStateHash(hasher);
        return hasher.Value();
    }
};

// Drawing a group's order reads it and nothing more: a group without an order plans none, and one following a list
// position out of use keeps following it; the battle's digest stays as it was.
TEST_F(OrderMarkersTest, ADrawnFramePlansNoOrderAndKeepsTheList) {
    battle::full_group& idle = NewGroup(0);
    idle.orders.follow_list = 0;
    battle::full_group& lost = NewGroup(0);
    lost.orders.follow_list = 1;
    lost.orders.current = 3;
    const std::uint64_t before = Digest();
    OrderMarkersClass markers;
    markers.AddGroupMarkers(idle, true);
    markers.AddGroupMarkers(lost, true);
    EXPECT_EQ(idle.orders.current_order.valid, 0) << "no default order planned";
    EXPECT_EQ(lost.orders.follow_list, 1);
    EXPECT_EQ(lost.orders.current_order.valid, 0);
    EXPECT_EQ(markers.MarkerCount(), 0);
    EXPECT_EQ(Digest(), before);
}

} // namespace
} // namespace markertest
