#include "platform/dplay/Peer.h"
#include "platform/dplay/Wire.h"
#include "tests/support/RawEnetPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace dplay;

constexpr Guid kApplication = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// What one object's handler saw, in order.
class Recorder {
public:
    Peer::Handler Handler() {
        return [this](const Message& message) {
            const std::lock_guard lock(lock_);
            messages_.push_back(message);
            return DPN_OK;
        };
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

JoinIdentity Identity() {
    return {7, 0x1234, 0xABCDEF, true, "joiner"};
}

struct HostFixture {
    explicit HostFixture(std::int32_t maxPlayers = 2) {
        host.SetTimeout(2000);
        EXPECT_EQ(host.Host(0, {kApplication, {9}, maxPlayers, 0, "game"}, Identity(), "hoster"), DPN_OK);
    }
    Recorder seen;
    Peer host{seen.Handler()};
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
        {"same build and files", Identity(), DPN_OK},
        {"other build", otherBuild, kVersionMismatch},
        {"other simulation files", otherFiles, kVersionMismatch},
        {"own checksums failed", badChecksums, kVersionMismatch},
        {"other protocol", otherProtocol, kVersionMismatch},
    };
    for (const Case& c : cases) {
        HostFixture fixture;
        Recorder joinerSeen;
        Peer joiner(joinerSeen.Handler());
        joiner.SetTimeout(2000);
        EXPECT_EQ(joiner.Connect("127.0.0.1", fixture.host.Port(), c.identity, true), c.answer) << c.what;
        // The host's own player is always the first created; a refused joiner never becomes one.
        EXPECT_TRUE(fixture.seen.WaitFor(DPN_MSGID_CREATE_PLAYER, 1));
        const std::size_t expected = c.answer == DPN_OK ? 2 : 1;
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
        Peer first(firstSeen.Handler());
        Peer second(secondSeen.Handler());
        ASSERT_EQ(first.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK) << what;
        EXPECT_EQ(second.Connect("127.0.0.1", fixture.host.Port(), third, true), DPNERR_SESSIONFULL) << what;
        EXPECT_EQ(first.Send(std::vector<std::uint8_t>{1, 2}, 0), E_PENDING) << what;
        EXPECT_TRUE(fixture.seen.WaitFor(DPN_MSGID_RECEIVE, 1)) << what;
    }
}

TEST(DirectPlayPeer, EnumerationIsAnsweredOnTheHostsSocket) {
    HostFixture fixture;
    Recorder seen;
    Peer client(seen.Handler());
    EXPECT_EQ(client.EnumHosts("127.0.0.1", fixture.host.Port(), kApplication, 100, false), DPN_OK);
    const auto answers = seen.Seen(DPN_MSGID_ENUM_HOSTS_RESPONSE);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].session.name, "game");
    EXPECT_EQ(answers[0].session.maxPlayers, 2);
    EXPECT_EQ(answers[0].session.currentPlayers, 1);
    EXPECT_EQ(answers[0].senderPort, fixture.host.Port());
    // Another application's query goes unanswered.
    Recorder otherSeen;
    Peer other(otherSeen.Handler());
    EXPECT_EQ(other.EnumHosts("127.0.0.1", fixture.host.Port(), Guid{}, 60, false), DPN_OK);
    EXPECT_TRUE(otherSeen.Seen(DPN_MSGID_ENUM_HOSTS_RESPONSE).empty());
}

TEST(DirectPlayPeer, ClosingReachesTheOtherEnd) {
    {
        HostFixture fixture;
        Recorder seen;
        Peer client(seen.Handler());
        ASSERT_EQ(client.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK);
        client.Close();
        ASSERT_TRUE(fixture.seen.WaitFor(DPN_MSGID_DESTROY_PLAYER, 1));
    }
    {
        HostFixture fixture;
        Recorder seen;
        Peer client(seen.Handler());
        ASSERT_EQ(client.Connect("127.0.0.1", fixture.host.Port(), Identity(), true), DPN_OK);
        fixture.host.Close();
        ASSERT_TRUE(seen.WaitFor(DPN_MSGID_TERMINATE_SESSION, 1));
        EXPECT_EQ(client.Send(std::vector<std::uint8_t>{1}, 0), DPNERR_NOCONNECTION);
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
        EXPECT_EQ(raw.Wait(ENET_EVENT_TYPE_DISCONNECT), static_cast<std::uint32_t>(kProtocolError)) << c.what;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(fixture.seen.Seen(DPN_MSGID_DESTROY_PLAYER).size(), c.helloFirst ? 1u : 0u) << c.what;
        EXPECT_TRUE(fixture.seen.Seen(DPN_MSGID_RECEIVE).empty()) << c.what;
    }
}

TEST(DirectPlayWire, NamesLoseControlCharactersAndAreCut) {
    EXPECT_EQ(wire::CleanName("a\tb\nc\x1b[0m", 63), "abc[0m");
    EXPECT_EQ(wire::CleanName(std::string(40, 'x'), wire::kClientNameMax).size(), 31u);
    JoinIdentity longName = Identity();
    longName.name = std::string(100, 'n');
    const auto decoded = wire::DecodeHello(wire::EncodeHello(longName));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name.size(), wire::kClientNameMax);
    // Every cut of a good hello is refused.
    const auto hello = wire::EncodeHello(Identity());
    for (std::size_t size = 0; size < hello.size(); ++size) {
        EXPECT_FALSE(wire::DecodeHello(std::span(hello).first(size))) << size;
    }
}

} // namespace
