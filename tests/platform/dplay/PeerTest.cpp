#include "platform/dplay/Peer.h"
#include "platform/dplay/Wire.h"
#include "tests/support/RawEnetPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace dplay;

constexpr Guid kApplication = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// The largest message the tests' objects carry: small, so that one past it is quick to make.
constexpr std::size_t kLargest = 4000;

// What one object's handler saw, in order.
class Recorder {
public:
    // The returned handler holds a pointer to this recorder, so the recorder must outlive the Peer
    // it is given to. The tests declare it before the Peer, which makes it the later of the two to
    // be destroyed.
    Peer::Handler Handler() {
        return [this](const Message& message) {
            const std::lock_guard lock(lock_);
            messages_.push_back(message);
            return DPN_OK;
        };
    }
    // The ids of everything seen, in order.
    std::vector<std::uint32_t> Ids() const {
        const std::lock_guard lock(lock_);
        std::vector<std::uint32_t> ids;
        for (const Message& message : messages_) {
            ids.push_back(message.id);
        }
        return ids;
    }
    std::vector<Message> Seen(std::uint32_t id) const {
        const std::lock_guard lock(lock_);
        std::vector<Message> seen;
        for (const Message& message : messages_) {
            if (message.id == id) {
                seen.push_back(message);
            }
        }
        return seen;
    }
    // Waits, at most two seconds, for `count` messages of that id.
    bool WaitFor(std::uint32_t id, std::size_t count) const {
        // Seen takes and frees the lock in each round, which lets the handler append between two
        // looks. The count is a minimum: a surplus message also returns true, so tests that need
        // an exact number check the size themselves.
        for (int i = 0; i < 2000; ++i) {
            if (Seen(id).size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    mutable std::mutex lock_;
    std::vector<Message> messages_;
};

// The host and a matching joiner both use this identity. A test of a refusal copies it and changes
// one field, so the answer can come from that field alone.
JoinIdentity Identity() {
    return {7, 0x1234, 0xABCDEF, true, "joiner"};
}

// The limit of 2 counts the host's own player, so one joiner fills the session. The recorder is
// declared before the host, whose handler writes into it: it is built first and destroyed last.
struct HostFixture {
    explicit HostFixture(std::int32_t maxPlayers = 2) {
        host.SetTimeout(2000);
        EXPECT_EQ(host.Host(0, {kApplication, {9}, maxPlayers, 0, "game"}, Identity(), "hoster"), DPN_OK);
    }
    Recorder seen;
    Peer host{seen.Handler(), kLargest};
};

TEST(DirectPlayPeer, JoinIsAnsweredByWhatTheHelloCarries) {
    struct Case {
        const char* what;
        JoinIdentity identity;
        Result answer;
    };
    JoinIdentity otherBuild = Identity();
    otherBuild.buildId = 99;
    JoinIdentity otherFiles = Identity();
    otherFiles.filesHash = 1;
    JoinIdentity badChecksums = Identity();
    badChecksums.checksumsGood = false;
    JoinIdentity otherProtocol = Identity();
    otherProtocol.protocol = 8;
    const Case cases[] = {
        {"same build and files", Identity(), DPN_OK},          {"other build", otherBuild, kVersionMismatch},
        {"other simulation files", otherFiles, kDataMismatch}, {"own checksums failed", badChecksums, kDataMismatch},
        {"other protocol", otherProtocol, kVersionMismatch},
    };
    // Each case gets a fresh host, since an accepted joiner fills the session and the next case
    // would be refused as full.
    for (const Case& c : cases) {
        HostFixture fixture;
        Recorder joinerSeen;
        Peer joiner(joinerSeen.Handler(), kLargest);
        joiner.SetTimeout(2000);
        EXPECT_EQ(joiner.Connect("127.0.0.1", fixture.host.Port(), c.identity, true), c.answer) << c.what;
        // The host's own player is always the first created; a refused joiner never becomes one.
        EXPECT_TRUE(fixture.seen.WaitFor(DPN_MSGID_CREATE_PLAYER, 1));
        const std::size_t expected = c.answer == DPN_OK ? 2 : 1;
        // No message tells that a player was not created, so the refused cases allow some time for
        // a wrong one to show up before they count.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto created = fixture.seen.Seen(DPN_MSGID_CREATE_PLAYER);
        ASSERT_EQ(created.size(), expected) << c.what;
        EXPECT_EQ(created[0].player, Peer::kHostPlayer);
        if (c.answer == DPN_OK) {
            EXPECT_EQ(fixture.host.ClientName(created[1].player), "joiner");
            EXPECT_EQ(fixture.host.ClientAddress(created[1].player), "127.0.0.1");
        }
    }
}

// A full session is full whatever the third runs: its files or build are never compared.
TEST(DirectPlayPeer, ThirdMachineIsRefusedAsFull) {
    JoinIdentity otherFiles = Identity();
    otherFiles.filesHash = 1;
    JoinIdentity otherBuild = Identity();
    otherBuild.buildId = 99;
    const std::pair<const char*, JoinIdentity> thirds[] = {
        {"same files", Identity()}, {"other simulation files", otherFiles}, {"other build", otherBuild}};
    for (const auto& [what, third] : thirds) {
        HostFixture fixture;
        Recorder firstSeen;
        Recorder secondSeen;
        Peer first(firstSeen.Handler(), kLargest);
        Peer second(secondSeen.Handler(), kLargest);
        ASSERT_EQ(first.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK) << what;
        EXPECT_EQ(second.Connect("127.0.0.1", fixture.host.Port(), third, true), DPNERR_SESSIONFULL) << what;
        // The refusal must leave the first joiner's link working: its send is accepted as pending
        // and reaches the host.
        EXPECT_EQ(first.Send(std::vector<std::uint8_t>{1, 2}, 0), E_PENDING) << what;
        EXPECT_TRUE(fixture.seen.WaitFor(DPN_MSGID_RECEIVE, 1)) << what;
    }
}

TEST(DirectPlayPeer, EnumerationIsAnsweredOnTheHostsSocket) {
    HostFixture fixture;
    Recorder seen;
    Peer client(seen.Handler(), kLargest);
    // The answers are read right after this call without a wait, so it has to have delivered them
    // before it returns.
    EXPECT_EQ(client.EnumHosts("127.0.0.1", fixture.host.Port(), kApplication, 100, false), DPN_OK);
    const auto answers = seen.Seen(DPN_MSGID_ENUM_HOSTS_RESPONSE);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].session.name, "game");
    EXPECT_EQ(answers[0].session.maxPlayers, 2);
    EXPECT_EQ(answers[0].session.currentPlayers, 1);
    // Equal ports show that the answer came from the socket joiners connect to, not from a
    // separate one.
    EXPECT_EQ(answers[0].senderPort, fixture.host.Port());
    // Another application's query goes unanswered.
    Recorder otherSeen;
    Peer other(otherSeen.Handler(), kLargest);
    EXPECT_EQ(other.EnumHosts("127.0.0.1", fixture.host.Port(), Guid{}, 60, false), DPN_OK);
    EXPECT_TRUE(otherSeen.Seen(DPN_MSGID_ENUM_HOSTS_RESPONSE).empty());
}

TEST(DirectPlayPeer, ClosingReachesTheOtherEnd) {
    {
        HostFixture fixture;
        Recorder seen;
        Peer client(seen.Handler(), kLargest);
        ASSERT_EQ(client.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK);
        client.Close();
        ASSERT_TRUE(fixture.seen.WaitFor(DPN_MSGID_DESTROY_PLAYER, 1));
    }
    {
        HostFixture fixture;
        Recorder seen;
        Peer client(seen.Handler(), kLargest);
        ASSERT_EQ(client.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK);
        fixture.host.Close();
        ASSERT_TRUE(seen.WaitFor(DPN_MSGID_TERMINATE_SESSION, 1));
        // Once the end is known, a send fails at once through its return value, unlike one on a
        // live link, which returns E_PENDING and completes later.
        EXPECT_EQ(client.Send(std::vector<std::uint8_t>{1}, 0), DPNERR_NOCONNECTION);
    }
}

// The largest message arrives whole, either way. One byte more cuts the link: the sender learns it before its send
// completes as failed, the other end as the link ending, both with the cause.
TEST(DirectPlayPeer, AMessagePastTheLargestCutsTheLinkOnBothEnds) {
    std::vector<std::uint8_t> largest(kLargest);
    for (std::size_t i = 0; i < largest.size(); ++i) {
        // Steps of 7 run through all 256 byte values before repeating (36 gives 252, 37 gives 259,
        // cut to 3), so a shifted or swapped piece is likely to show in the comparison.
        largest[i] = static_cast<std::uint8_t>(i * 7);
    }
    for (const bool fromHost : {true, false}) {
        SCOPED_TRACE(fromHost ? "from the host" : "from the client");
        HostFixture fixture;
        Recorder joinerSeen;
        Peer joiner(joinerSeen.Handler(), kLargest);
        joiner.SetTimeout(2000);
        ASSERT_EQ(joiner.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK);
        // Entry 0 is the host's own player and entry 1 the joiner's, which can be indexed only
        // after the second creation has been seen.
        ASSERT_TRUE(fixture.seen.WaitFor(DPN_MSGID_CREATE_PLAYER, 2));
        const PlayerId joined = fixture.seen.Seen(DPN_MSGID_CREATE_PLAYER)[1].player;
        const auto send = [&](const std::vector<std::uint8_t>& bytes) {
            return fromHost ? fixture.host.SendTo(joined, bytes, 0) : joiner.Send(bytes, 0);
        };
        const Recorder& sender = fromHost ? fixture.seen : joinerSeen;
        const Recorder& receiver = fromHost ? joinerSeen : fixture.seen;
        // The two ends name the same loss differently: the host loses a player, the client its
        // session.
        const std::uint32_t senderLoss = fromHost ? DPN_MSGID_DESTROY_PLAYER : DPN_MSGID_TERMINATE_SESSION;

        EXPECT_EQ(send(largest), E_PENDING);
        ASSERT_TRUE(receiver.WaitFor(DPN_MSGID_RECEIVE, 1));
        EXPECT_EQ(receiver.Seen(DPN_MSGID_RECEIVE)[0].data, largest);

        std::vector<std::uint8_t> larger = largest;
        larger.push_back(1);
        // The return value does not tell of the size: this send is accepted as pending too, and
        // its failure comes through the handler.
        EXPECT_EQ(send(larger), E_PENDING);
        ASSERT_TRUE(fixture.seen.WaitFor(DPN_MSGID_DESTROY_PLAYER, 1));
        ASSERT_TRUE(joinerSeen.WaitFor(DPN_MSGID_TERMINATE_SESSION, 1));
        EXPECT_EQ(fixture.seen.Seen(DPN_MSGID_DESTROY_PLAYER)[0].result, kMessageTooLarge);
        EXPECT_EQ(fixture.seen.Seen(DPN_MSGID_DESTROY_PLAYER)[0].player, joined);
        EXPECT_EQ(joinerSeen.Seen(DPN_MSGID_TERMINATE_SESSION)[0].result, kMessageTooLarge);
        ASSERT_TRUE(sender.WaitFor(DPN_MSGID_SEND_COMPLETE, 2));
        const auto completions = sender.Seen(DPN_MSGID_SEND_COMPLETE);
        EXPECT_EQ(completions[0].result, DPN_OK);
        EXPECT_EQ(completions[1].result, DPNERR_NOCONNECTION);
        const auto ids = sender.Ids();
        // The inner find stops at the completion of the good send, and the search from the next
        // entry finds that of the failed one. It exists, as the wait above asked for two
        // completions, so the + 1 stays within the list.
        const auto failed = std::find(std::find(ids.begin(), ids.end(), DPN_MSGID_SEND_COMPLETE) + 1, ids.end(),
                                      DPN_MSGID_SEND_COMPLETE);
        EXPECT_LT(std::find(ids.begin(), ids.end(), senderLoss), failed);
        EXPECT_EQ(receiver.Seen(DPN_MSGID_RECEIVE).size(), 1u);
    }
}

TEST(DirectPlayPeer, HostilePeerIsCutOffOnce) {
    const std::vector<std::uint8_t> goodHello = wire::EncodeHello(Identity());
    struct Case {
        const char* what;
        bool helloFirst;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"data before the hello", false, wire::EncodeData(std::vector<std::uint8_t>{1, 2, 3})},
        {"a hello whose name runs past its bytes", false, {1, 7, 0, 0, 0, 0, 0, 0, 0, 0,  0,
                                                           0, 0, 0, 0, 0, 0, 0, 0, 1, 200}},
        {"an unknown kind after joining", true, {9, 1, 2}},
        {"an empty data frame after joining", true, {wire::kData}},
        {"a second hello after joining", true, goodHello},
    };
    for (const Case& c : cases) {
        HostFixture fixture;
        testsupport::RawEnetPeer raw(fixture.host.Port());
        if (c.helloFirst) {
            raw.Send(goodHello);
            ASSERT_TRUE(fixture.seen.WaitFor(DPN_MSGID_CREATE_PLAYER, 2)) << c.what;
        }
        raw.Send(c.bytes);
        // An ENet disconnect carries a 32-bit number, in which the host gives its reason.
        EXPECT_EQ(raw.Wait(ENET_EVENT_TYPE_DISCONNECT), static_cast<std::uint32_t>(kProtocolError)) << c.what;
        // The pause gives a second report time to arrive. A joined player must be destroyed
        // exactly once; a peer cut off before joining never had a player to destroy.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(fixture.seen.Seen(DPN_MSGID_DESTROY_PLAYER).size(), c.helloFirst ? 1u : 0u) << c.what;
        EXPECT_TRUE(fixture.seen.Seen(DPN_MSGID_RECEIVE).empty()) << c.what;
    }
}

TEST(DirectPlayWire, NamesLoseControlCharactersAndAreCut) {
    // Tab, newline and the escape character go, but the printable rest of the escape sequence
    // stays.
    EXPECT_EQ(wire::CleanName("a\tb\nc\x1b[0m", 63), "abc[0m");
    EXPECT_EQ(wire::CleanName(std::string(40, 'x'), wire::kClientNameMax).size(), 31u);
    JoinIdentity longName = Identity();
    longName.name = std::string(100, 'n');
    const auto decoded = wire::DecodeHello(wire::EncodeHello(longName));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name.size(), wire::kClientNameMax);
    // Every cut of a good hello is refused.
    const auto hello = wire::EncodeHello(Identity());
    // The loop stops one short of the full size, so the prefixes run from no bytes to all but the
    // last.
    for (std::size_t size = 0; size < hello.size(); ++size) {
        EXPECT_FALSE(wire::DecodeHello(std::span(hello).first(size))) << size;
    }
}

} // namespace
