/*
 * Takes DirectPlay4Session from opening a provider to exchanging packets, over TCP/IP on the
 * loopback address. The order of calls matters: a provider is opened and the session's place set
 * before a session is created, counted or joined. The host listens on a port it is given at run
 * time, and the joiner asks ListeningPort() for it.
 */
#include "net/DirectPlay4Session.h"
#include "net/ControlEvents.h"
#include "net/Packet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using QN_Net::DirectPlay4Session;
using QN_Net::Packet;

constexpr dplay::Guid kGame = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

// Asks up to 2000 times with a millisecond's sleep between, so it waits about two seconds or more,
// and answers null if nothing came.
std::unique_ptr<Packet> ReceiveWithin(DirectPlay4Session& session) {
    for (int i = 0; i < 2000; ++i) {
        if (auto packet = session.Receive()) {
            return packet;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

TEST(DirectPlay4Session, CreateFindJoinAndTalkOverLoopback) {
    DirectPlay4Session host;
    host.applicationGuid = kGame;
    // Nothing can be created before a provider is open, and the refused IPX must leave the session
    // closed for the TCP/IP opening that follows.
    EXPECT_FALSE(host.CreateSession());
    EXPECT_FALSE(host.OpenIpx());
    EXPECT_FALSE(host.IsOpen());
    ASSERT_TRUE(host.OpenTcpIp());
    // Port 0 lets the system pick a free port, so tests running at the same time do not collide.
    host.SetSessionPlace("127.0.0.1", 0);
    ASSERT_TRUE(host.CreateSession());
    EXPECT_TRUE(host.GetIsHost());
    EXPECT_FALSE(host.GetHostAddress().IsEmpty());

    DirectPlay4Session joiner;
    joiner.applicationGuid = kGame;
    EXPECT_EQ(joiner.GetSessionCount(), 0);
    ASSERT_TRUE(joiner.OpenTcpIp());
    joiner.SetSessionPlace("127.0.0.1", host.ListeningPort());
    ASSERT_EQ(joiner.GetSessionCount(), 1);
    // With one session found, -1 and 2 are the nearest numbers that name none. These refusals must
    // leave the list usable for the join that follows.
    EXPECT_FALSE(joiner.JoinSession(-1));
    EXPECT_FALSE(joiner.JoinSession(2));
    // 0 and 1 both name the first session.
    ASSERT_TRUE(joiner.JoinSession(1));
    EXPECT_FALSE(joiner.GetIsHost());

    QN_Util::RefPtr<QN_Net::Event> event(new QN_Net::EventPhaseChange(QN_Net::Event::kAnyPhase, std::int64_t{12}, 1));
    Packet out(event.Get());
    // The number names the receiver: 0 is the host, 1 the joiner, and 2 is nobody in this session.
    EXPECT_FALSE(joiner.Send(out, 2));
    ASSERT_TRUE(joiner.Send(out, 0));
    const auto atHost = ReceiveWithin(host);
    ASSERT_NE(atHost, nullptr);
    ASSERT_FALSE(atHost->IsBroken());
    ASSERT_TRUE(host.Send(out, 1));
    const auto atJoiner = ReceiveWithin(joiner);
    ASSERT_NE(atJoiner, nullptr);
    EXPECT_EQ(atJoiner->Serialize(), out.Serialize());
    EXPECT_EQ(joiner.Receive(), nullptr);
    joiner.Close();
    EXPECT_FALSE(joiner.IsOpen());
    EXPECT_EQ(joiner.Receive(), nullptr);
}

TEST(DirectPlay4Session, JoinZeroIsTheFirstToo) {
    DirectPlay4Session host;
    ASSERT_TRUE(host.OpenTcpIp());
    host.SetSessionPlace("127.0.0.1", 0);
    ASSERT_TRUE(host.CreateSession());
    DirectPlay4Session joiner;
    ASSERT_TRUE(joiner.OpenTcpIp());
    joiner.SetSessionPlace("127.0.0.1", host.ListeningPort());
    // Fills the list JoinSession picks from; in the test above GetSessionCount did that.
    ASSERT_TRUE(joiner.EnumerateSessions());
    EXPECT_TRUE(joiner.JoinSession(0));
}

} // namespace
