/*
 * Checks the fixed-size lists a soldier carries: pending actions, recent actions and idle sequence
 * requests. The tests fill them through the soldier's own calls, then read the arrays directly, so
 * they pin both the order of the entries and what stays behind in vacated places. An empty place
 * reads as -1. Each soldier is built on the stack and used alone, without an engine or battle
 * fixture.
 */
#include "battle/records/Soldier.h"

#include <gtest/gtest.h>

#include <vector>

namespace battletest {
namespace {

using battle::soldier;

// Lists the types up to the first empty entry. Both fields must be -1 to stop, because some tests
// queue real types with animation -1.
std::vector<std::int32_t> pending_types(const soldier& member) {
    std::vector<std::int32_t> types;
    for (const battle::PendingAction& entry : member.pending_actions) {
        if (entry.type == -1 && entry.animation == -1) {
            break;
        }
        types.push_back(entry.type);
    }
    return types;
}

TEST(SoldierActionsTest, QueueingKeepsEightAndLetsATrailingIdleOrWaitGiveWay) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> queued;
        std::vector<std::int32_t> pending;
    };
    // In the second row 2 is stored as 1 and the 3 then overwrites it, leaving {3}. In the last
    // row seven 3s and a 1 fill all eight places, so the full check must come before the idle
    // gives way, and the 5 is lost.
    const Case cases[] = {
        {"a move replaces the idle before it", {1, 5}, {5}},
        {"a wait is stored as idle and gives way", {2, 3}, {3}},
        {"a pause is stored as idle", {12}, {1}},
        {"an idle replaces an idle", {3, 1, 1}, {3, 1}},
        {"the ninth is dropped", {3, 3, 3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3}},
        {"a full queue takes nothing, not even behind an idle", {3, 3, 3, 3, 3, 3, 3, 1, 5}, {3, 3, 3, 3, 3, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        soldier member;
        for (const std::int32_t type : c.queued) {
            member.queue_action(type, -1, 0, 0);
        }
        EXPECT_EQ(pending_types(member), c.pending) << c.name;
    }
}

TEST(SoldierActionsTest, PoppingFillsTheRecentListNewestFirstAndTheLastEntryKeepsItsContents) {
    soldier member;
    member.recent_actions[0] = {7, 70, 0, 0};
    member.queue_action(3, 30, 300, 0);
    member.queue_action(5, 50, 500, 0);
    member.pending_actions[0].work = {11, 22};
    // Queueing stops at eight, so the last entry is filled by hand to show how the shift treats
    // it.
    member.pending_actions[9] = {9, 90, 0, 0, {}};

    member.pop_action();
    member.pop_action();
    EXPECT_EQ(member.recent_actions[0].type, 5);
    EXPECT_EQ(member.recent_actions[1].type, 3);
    EXPECT_EQ(member.recent_actions[1].value, 300);
    // The second work value, 22, travels with the action and becomes its mark.
    EXPECT_EQ(member.recent_actions[1].mark, 22);
    EXPECT_EQ(member.recent_actions[2].type, 7);
    EXPECT_EQ(member.recent_actions[4].type, -1);
    // Entry 9 was copied up twice and kept.
    EXPECT_EQ(member.pending_actions[7].type, 9);
    EXPECT_EQ(member.pending_actions[8].type, 9);
    EXPECT_EQ(member.pending_actions[9].type, 9);

    EXPECT_EQ(member.find_recent_action(30), 1);
    EXPECT_EQ(member.find_recent_action_by_type(7), 2);
    EXPECT_EQ(member.find_recent_action(31), -1);
    member.clear_actions();
    EXPECT_EQ(member.recent_actions[0].type, -1);
    EXPECT_EQ(member.pending_actions[9].animation, -1);
}

TEST(SoldierActionsTest, FindRemoveAndBringForwardWorkOnTheFirstEntryOfAType) {
    soldier member;
    for (const std::int32_t type : {3, 4, 16, 4, 21}) {
        member.queue_action(type, type * 10, 0, 0);
    }
    EXPECT_EQ(member.find_queued_action(4), 1);
    EXPECT_EQ(member.find_queued_animation(160), 2);
    EXPECT_EQ(member.find_queued_action(13), -1);

    member.remove_queued_action(4);
    EXPECT_EQ(pending_types(member), (std::vector<std::int32_t>{3, 16, 4, 21}));
    EXPECT_EQ(member.bring_action_forward(13), -1);
    // Everything ahead of the first 4 is dropped: {3, 16, 4, 21} becomes {4, 21}. The 1 reports
    // success and is not an index, which was 2.
    EXPECT_EQ(member.bring_action_forward(4), 1);
    EXPECT_EQ(pending_types(member), (std::vector<std::int32_t>{4, 21}));
}

TEST(SoldierActionsTest, APauseIsQueuedOnlyWhileWaitingAndNotTwice) {
    soldier member;
    member.action = 1;
    member.queue_pause_animation();
    EXPECT_EQ(member.find_queued_animation(201), -1);
    // The flag reads 1 even though nothing was queued.
    EXPECT_EQ(battle::pause_animation_requested, 1);
    member.action = 2;
    member.queue_pause_animation();
    member.queue_pause_animation();
    ASSERT_EQ(member.find_queued_animation(201), 0);
    EXPECT_EQ(member.pending_actions[0].value, -1500);
    EXPECT_EQ(member.pending_actions[1].animation, -1);
}

TEST(SoldierActionsTest, IdleRequestsSkipTheCurrentSequenceAndAFullQueueDrops) {
    soldier member;
    member.idle.sequence = 2;
    member.request_idle_sequence(2, 100, nullptr);
    EXPECT_EQ(member.sequence_requests[0].sequence, -1);

    const engine::Vector3 point{1.0f, 2.0f, 3.0f};
    member.request_idle_sequence(1, 500, &point);
    EXPECT_EQ(member.sequence_requests[0].delay, 500);
    EXPECT_EQ(member.sequence_requests[0].point.z, 3.0f);
    // Twelve more requests, 3 to 14, meet nine free places: 3 to 11 fill indices 1 to 9, and 12,
    // 13 and 14 are lost.
    for (std::int32_t sequence = 3; sequence < 15; ++sequence) {
        member.request_idle_sequence(sequence, sequence, nullptr);
    }
    // Ten entries hold the first ten requests; the rest were dropped.
    EXPECT_EQ(member.sequence_requests[9].sequence, 11);
    EXPECT_EQ(member.sequence_requests[1].point.z, 0.0f);

    member.pop_idle_request();
    EXPECT_EQ(member.sequence_requests[0].sequence, 3);
    EXPECT_EQ(member.sequence_requests[8].sequence, 11);
    // The shift leaves the last place as it was, so 11 now stands twice.
    EXPECT_EQ(member.sequence_requests[9].sequence, 11);
    member.clear_event_slots();
    for (const battle::SequenceRequest& request : member.sequence_requests) {
        EXPECT_EQ(request.sequence, -1);
        EXPECT_EQ(request.delay, 0);
    }
}

} // namespace
} // namespace battletest
