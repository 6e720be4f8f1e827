/*
 * Checks what the transport offers beside a plain connection: browsing for hosts, joining a found
 * host without blocking, cancelling such a join, the settings profile and the lobby registration.
 * The fixture makes a temporary folder the current one and hosts a session for two on a free port.
 * Tests that need the client to know the host call AimClient first, then name the machines to pump
 * to PumpUntil; a machine left out of that list gets no pump.
 */
#include "net/DirectPlayTransport.h"
#include "platform/registry/ProfileFile.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/fixtures/DpSettingsFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using QN_Net::DirectPlayTransport;
using QN_Net::dp_found_host;
using QN_Net::dp_settings;

// Each round pumps the listed machines, asks `done` and sleeps a millisecond. The count limits
// rounds, not time: pumping comes on top, so the real wait may be longer than `milliseconds`.
bool PumpUntil(const std::function<bool()>& done, std::initializer_list<DirectPlayTransport*> machines,
               int milliseconds = 3000) {
    for (int i = 0; i < milliseconds; ++i) {
        for (DirectPlayTransport* machine : machines) {
            machine->dp_pump();
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class FacilitiesTest : public ::testing::Test {
protected:
    FacilitiesTest() {
        // EXPECT and not ASSERT: a fatal assertion returns from its function with a value, which a
        // constructor does not allow.
        EXPECT_TRUE(host.dp_startup(nullptr));
        EXPECT_TRUE(client.dp_startup(nullptr));
        dp_settings settings;
        settings.port = 0;
        EXPECT_TRUE(host.dp_host("Hoster", settings, 2, "Normandy", {}, nullptr));
    }
    // A client object aimed at the host, as a join leaves it: the join itself is refused as full.
    void AimClient() {
        // The session has two places and the host's own player holds one. The blocker takes the
        // other, so the client is refused but keeps its client object.
        ASSERT_TRUE(blocker.dp_startup(nullptr));
        ASSERT_TRUE(blocker.dp_connect("127.0.0.1", host.HostPort(), "Blocker", nullptr));
        ASSERT_FALSE(client.dp_connect("127.0.0.1", host.HostPort(), "Late", nullptr));
        ASSERT_TRUE(client.dp_is_client_started());
        // Once the blocker has left, a place is free for the client's later join. The host learns
        // of it by pumping, hence the wait.
        blocker.dp_shutdown();
        ASSERT_TRUE(PumpUntil([&] { return host.dp_player_count() == 1; }, {&host}));
    }

    // The folder is made and entered before the transports are built and removed after they are
    // gone, so the files they write by relative name stay inside it.
    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inside{folder.Path()};
    DirectPlayTransport host;
    DirectPlayTransport blocker;
    DirectPlayTransport client;
};

TEST_F(FacilitiesTest, BrowsingFindsTheHostAndForgetsItOnceSilent) {
    AimClient();
    int changes = 0;
    // The optional tells a callback that was never made from one that brought a null head, which
    // is what the end of the test looks for.
    std::optional<const dp_found_host*> lastHead;
    ASSERT_TRUE(client.dp_browse_start([&](const dp_found_host* head) {
        ++changes;
        lastHead = head;
    }));
    EXPECT_TRUE(client.dp_is_browsing());
    ASSERT_TRUE(PumpUntil(
        [&] {
            // The list is read only between lock and unlock. The result goes into a bool so that
            // the lock is released before returning.
            const dp_found_host* head = client.dp_found_hosts_lock();
            const bool found = head != nullptr && head->sessionName == "Normandy" && head->sequence >= 1;
            client.dp_found_hosts_unlock();
            return found;
        },
        {&host, &client}));
    // Repeated answers of one session keep one record.
    const dp_found_host* head = client.dp_found_hosts_lock();
    // Copied while the list is locked, because `head` is not to be followed after the unlock.
    const dplay::Guid instance = head->instanceGuid;
    EXPECT_EQ(head->currentPlayers, 1);
    EXPECT_EQ(head->maxPlayers, 2);
    client.dp_found_hosts_unlock();
    EXPECT_NE(client.dp_find_found_host(instance), nullptr);
    host.dp_shutdown();
    // Only the client is pumped, until the silent host's record runs out. The first callback ends
    // the wait and must already bring the empty list, so the test counts on no callback having
    // come when the host was found.
    ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, {&client}, 4000));
    EXPECT_EQ(lastHead, std::optional<const dp_found_host*>(nullptr));
    EXPECT_TRUE(client.dp_browse_stop());
    EXPECT_FALSE(client.dp_is_browsing());
    EXPECT_FALSE(client.dp_browse_stop());
}

TEST_F(FacilitiesTest, AsynchronousConnectCompletesThroughThePump) {
    AimClient();
    ASSERT_TRUE(client.dp_browse_start(nullptr));
    dp_found_host found;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const dp_found_host* head = client.dp_found_hosts_lock();
            if (head != nullptr) {
                // A copy of the whole record, so it can still be used after the unlock and after
                // browsing has stopped.
                found = *head;
            }
            client.dp_found_hosts_unlock();
            return head != nullptr;
        },
        {&host, &client}));
    ASSERT_TRUE(client.dp_browse_stop());
    int completions = 0;
    bool failed = true;
    // True here means only that the attempt has begun; its outcome comes through the callback,
    // where false stands for success.
    ASSERT_TRUE(client.dp_connect_found_host(
        "Async", found, {}, nullptr, 0,
        [&](bool f) {
            ++completions;
            failed = f;
        },
        nullptr));
    ASSERT_TRUE(PumpUntil([&] { return completions == 1; }, {&host, &client}));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(client.dp_is_connected());
    EXPECT_EQ(client.dp_client_name(), "Async");
    // The connect is complete, so there is nothing left to cancel.
    EXPECT_FALSE(client.dp_cancel_connect());
}

TEST_F(FacilitiesTest, CancellingAConnectNobodyAnswersEndsTheWait) {
    AimClient();
    // A found host at the discard port, where no answer ever comes.
    dp_found_host found;
    found.hostAddress.components = {{"hostname", "127.0.0.1"}, {"port", "9"}};
    int completions = 0;
    ASSERT_TRUE(client.dp_connect_found_host(
        "Waiter", found, {}, nullptr, 0, [&](bool) { ++completions; }, nullptr));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(client.dp_cancel_connect());
    // The cancel has to end the wait by itself; the bound catches one that sits out the whole
    // connection attempt.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // A completion still waiting to be delivered would come out in this pump, and a cancelled
    // connect must not report one.
    client.dp_pump();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(client.dp_is_connected());
}

TEST_F(FacilitiesTest, SettingsProfileFallsBackOnBadKindOrAdapter) {
    struct Case {
        const char* file;
        bool result;
        std::int32_t provider;
        std::int32_t port;
    };
    const Case cases[] = {
        {"dp_tcpip.ini", true, 2, 1944},
        {"dp_provider7.ini", false, 0, 20000},
        {"dp_noadapter.ini", false, 0, 20000},
        // A kind this machine does not offer keeps its values but falls back to kind 0 and says so.
        {"dp_ipx.ini", false, 0, 3},
        {"absent.ini", false, 0, 20000},
        {"junk.ini", false, 0, 20000},
        {"other_section.ini", false, 0, 20000},
    };
    for (const auto& [name, text] : datakit::SampleDpSettingsFiles()) {
        folder.WriteFile(name, text);
    }
    // The value begins with a digit but is no number, so it must not be read as provider 2.
    folder.WriteFile("junk.ini", "[DP_SETTINGS]\nPROVIDER=2x\nADAPTER=1\n");
    // The right keys under another section do not count.
    folder.WriteFile("other_section.ini", "[OTHER]\nPROVIDER=2\nADAPTER=1\n");
    for (const Case& c : cases) {
        dp_settings settings;
        EXPECT_EQ(client.dp_settings_read(settings, folder.PathOf(c.file)), c.result) << c.file;
        EXPECT_EQ(settings.provider, c.provider) << c.file;
        EXPECT_EQ(settings.adapter, 1) << c.file;
        EXPECT_EQ(settings.port, c.port) << c.file;
        // Port 20000 marks the cases that end with the default values, so the other defaults are
        // checked there too. dp_tcpip.ini and dp_ipx.ini keep ports of their own, 1944 and 3, and
        // are left out.
        if (c.port == 20000) {
            EXPECT_EQ(settings.baudRate, 57600) << c.file;
            EXPECT_EQ(settings.flowControl, 4) << c.file;
        }
    }
}

TEST_F(FacilitiesTest, SettingsProfileWritesAndReadsBack) {
    folder.WriteFile("dp.ini", "[KEEP]\nA=1\n");
    dp_settings written;
    written.provider = 3;
    written.adapter = 1;
    written.port = 2300;
    written.hostAddress = "192.168.0.1";
    // Written as it is, the line break would put a second PROVIDER line into the file, at odds
    // with the 3 above. It is dropped, and the rest of the name stays on one line.
    written.modemName = "Line\nPROVIDER=0";
    written.baudRate = 9600;
    client.dp_settings_write(written, folder.PathOf("dp.ini"));
    dp_settings read;
    EXPECT_TRUE(client.dp_settings_read(read, folder.PathOf("dp.ini")));
    EXPECT_EQ(read.provider, 3);
    EXPECT_EQ(read.port, 2300);
    EXPECT_STREQ(read.hostAddress.ToChars(), "192.168.0.1");
    EXPECT_STREQ(read.modemName.ToChars(), "LinePROVIDER=0");
    EXPECT_EQ(read.baudRate, 9600);
    // The file held a section of its own before the settings were written, and that section must
    // survive.
    const auto profile = platform::registry::ProfileFile::Load(folder.PathOf("dp.ini"));
    EXPECT_EQ(profile.GetString("KEEP", "A").value_or(""), "1");
}

TEST_F(FacilitiesTest, LobbyRegistrationWritesOurRegistryFile) {
    EXPECT_TRUE(client.dp_register_lobby_program("TAVO", "tavo"));
    const auto registry = platform::registry::ProfileFile::Load(folder.PathOf("lobby_programs.ini"));
    EXPECT_EQ(registry.GetString("TAVO", "File").value_or(""), "tavo");
    // The registered path is the current folder, which the fixture has set to the temporary one.
    EXPECT_EQ(registry.GetString("TAVO", "Path").value_or(""), folder.Path());
    EXPECT_FALSE(client.dp_register_lobby_program("", "tavo"));
}

} // namespace
