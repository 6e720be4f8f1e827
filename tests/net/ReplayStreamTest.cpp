/*
 * Checks how a recording of orders is filled, saved, loaded and run back into the event queues.
 * Orders enter it through AddEvent or by being posted on a machine, Save and Load carry them
 * through a file, and Run copies them into a queue, from which they execute as the machine steps.
 * Each test has a current folder of its own, where the relative file names land.
 */
#include "net/ReplayStream.h"
#include "net/NetManager.h"
#include "net/Order.h"
#include "tests/net/support/NetMachine.h"
#include "tests/net/support/WireBytes.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace QN_Net;
using datakit::ObjectStreamWriter;

class ReplayStreamTest : public testing::Test {
protected:
    void Write(const char* name, const std::string& bytes) { folder_.WriteFile(name, bytes); }

    // The order of these members matters: inFolder_ needs the path of folder_ when it is built,
    // and is destroyed before it.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    nettest::NetMachine machine_;
};

TEST_F(ReplayStreamTest, TheSameOrderPostedTwiceIsRecordedOnce) {
    QN_Util::RefPtr<Event> order(new OrderSupport(0, 0, 0, {}));
    machine_.manager.replay.AddEvent(order.Get());
    machine_.manager.replay.AddEvent(order.Get());
    machine_.manager.replay.AddEvent(nullptr);
    EXPECT_EQ(machine_.manager.replay.GetCount(), 1);
}

TEST_F(ReplayStreamTest, AnEmptyRecordingSavesTheEightHeaderBytesAndLoadsBackEmpty) {
    ReplayStream& replay = machine_.manager.replay;
    ASSERT_TRUE(replay.Save("empty.rpl"));
    EXPECT_EQ(QN_Util::FileSizeOf("empty.rpl"), 8);
    // With an order in the recording, the count of 0 after loading shows that Load replaces what
    // was there and does not append to it.
    replay.AddEvent(new OrderSupport(0, 0, 0, {}));
    EXPECT_TRUE(replay.Load("empty.rpl"));
    EXPECT_EQ(replay.GetCount(), 0);
}

TEST_F(ReplayStreamTest, ASavedReplayLoadedAndRunExecutesItsOrders) {
    nettest::NetMachine recorder;
    recorder.Post(new OrderMove(0, nettest::Groups({1}), 3, 0, {5.0f, 0.0f, 6.0f}));
    recorder.Post(new OrderSupport(0, 1, 0, {7.0f, 0.0f, 8.0f}));
    ASSERT_TRUE(recorder.manager.replay.Save("battle.rpl"));

    NetManager& manager = machine_.manager;
    ASSERT_TRUE(manager.replay.Load("battle.rpl"));
    ASSERT_EQ(manager.replay.GetCount(), 2);
    manager.phase = Event::kBattlePhase;
    manager.turnClockRunning = true;
    // A leftover of kind 2 that Run must throw away: the queue then holds the two loaded orders,
    // not three, and the support order that executes is of kind 1.
    manager.queues[4].Push(new OrderSupport(0, 2, 0, {}));
    EXPECT_TRUE(manager.replay.Run(manager.queues[3]));
    EXPECT_TRUE(manager.replay.Run(manager.queues[4]));
    manager.ResetTurnCounter();
    EXPECT_EQ(manager.queues[4].Size(), 2) << "the queue was emptied first";
    for (int i = 0; i < 11; ++i) {
        machine_.Step();
    }
    ASSERT_EQ(machine_.battle.orders.size(), 2u);
    EXPECT_EQ(machine_.battle.orders[0]->GetClassInfo(), &OrderMove::classInfo);
    EXPECT_EQ(machine_.battle.orders[1]->kind, 1);
    EXPECT_EQ(manager.queues[3].Size(), 2) << "deployment's copy waits for its phase";
}

TEST_F(ReplayStreamTest, AFileRefusedForAnyFaultLeavesTheRecordingAsItWas) {
    const std::string move = nettest::MessageOf(new OrderMove(0, nettest::Groups({1}), 3, 0, {}));
    ObjectStreamWriter unknown;
    nettest::EventHead(unknown, "NoSuchOrder", 4, 0, 0);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In the last two cases a fault follows a good header, and in one of them a whole valid order
    // as well, so a loader that changed the recording while still reading would be caught.
    const Case cases[] = {
        {"seven bytes", ObjectStreamWriter().Header().Bytes().substr(0, 7)},
        {"a newer major version", ObjectStreamWriter().Header(10, 80).Bytes() + move},
        {"a newer minor version", ObjectStreamWriter().Header(1, 100).Bytes() + move},
        {"an unregistered class after an order", ObjectStreamWriter().Header().Bytes() + move + unknown.Bytes()},
        {"an order cut short", ObjectStreamWriter().Header().Bytes() + move.substr(0, move.size() - 3)},
    };
    ReplayStream& replay = machine_.manager.replay;
    // The recording holds a support order while the files hold a move, so a wrongly replaced entry
    // shows by its class even where the count stays 1.
    replay.AddEvent(new OrderSupport(0, 0, 0, {}));
    for (const Case& c : cases) {
        Write("bad.rpl", c.bytes);
        EXPECT_FALSE(replay.Load("bad.rpl")) << c.what;
        ASSERT_EQ(replay.GetCount(), 1) << c.what;
        EXPECT_EQ(replay.Get(0)->GetClassInfo(), &OrderSupport::classInfo) << c.what;
    }
    EXPECT_FALSE(replay.Load("missing.rpl"));
}

} // namespace
