#include "net/DirectPlayTransport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using QN_Net::DirectPlayTransport;

constexpr std::uint32_t kTimeoutMs = 1000;
// What the hosting process reports through its exit status.
constexpr int kHostSawLeave = 2;
constexpr int kHostGaveUp = 3;

// A hosting machine in a process of its own: echoes every message back and ends when its client has gone, or after
// twenty seconds at most.
[[noreturn]] void RunHost(int portPipe) {
    DirectPlayTransport host;
    host.SetLinkTimeout(kTimeoutMs);
    host.dp_startup(nullptr);
    bool left = false;
    QN_Net::dp_settings settings;
    settings.port = 0;
    host.dp_host("Host", settings, 2, [&](std::int32_t code, const QN_Net::dp_player*) {
        left = left || code == QN_Net::DP_EVENT_PLAYER_LEFT;
    });
    const std::uint16_t port = host.HostPort();
    (void)!write(portPipe, &port, sizeof port);
    for (int i = 0; i < 20000 && !left; ++i) {
        host.dp_pump();
        std::vector<std::uint8_t> message;
        while (host.dp_receive(message)) {
            host.dp_send(message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _exit(left ? kHostSawLeave : kHostGaveUp);
}

class TransportProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            close(fds[0]);
            RunHost(fds[1]);
        }
        close(fds[1]);
        std::uint16_t port = 0;
        ASSERT_EQ(read(fds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
        close(fds[0]);
        client_.SetLinkTimeout(kTimeoutMs);
        ASSERT_TRUE(client_.dp_startup(nullptr));
        ASSERT_TRUE(client_.dp_connect("127.0.0.1", port, "Client", [&](std::int32_t code, const QN_Net::dp_player*) {
            losses_ += code == QN_Net::DP_EVENT_CONNECTION_LOST ? 1 : 0;
        }));
    }
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGCONT);
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    // Pumps the client until `done`, at most `ms` milliseconds.
    bool PumpUntil(const std::function<bool()>& done, int ms) {
        for (int i = 0; i < ms; ++i) {
            client_.dp_pump();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool EchoArrives(std::uint8_t mark) {
        if (!client_.dp_send(std::vector<std::uint8_t>(8, mark))) {
            return false;
        }
        std::vector<std::uint8_t> back;
        return PumpUntil([&] { return client_.dp_receive(back); }, 3000) && back == std::vector<std::uint8_t>(8, mark);
    }
    // The host's exit status, waiting at most five seconds.
    int HostExit() {
        for (int i = 0; i < 5000; ++i) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                child_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
    DirectPlayTransport client_;
    pid_t child_ = -1;
    int losses_ = 0;
};

TEST_F(TransportProcessTest, AKilledHostIsReportedLostOnce) {
    ASSERT_TRUE(EchoArrives(1));
    kill(child_, SIGKILL);
    EXPECT_TRUE(PumpUntil([&] { return losses_ > 0; }, 5000));
    EXPECT_FALSE(client_.dp_is_connected());
    EXPECT_EQ(losses_, 1);
}

TEST_F(TransportProcessTest, AHostStoppedPastTheTimeOutIsLostAndLosesItsClientToo) {
    ASSERT_TRUE(EchoArrives(1));
    kill(child_, SIGSTOP);
    EXPECT_TRUE(PumpUntil([&] { return losses_ > 0; }, 5000));
    client_.dp_shutdown();
    kill(child_, SIGCONT);
    EXPECT_EQ(HostExit(), kHostSawLeave);
    EXPECT_EQ(losses_, 1);
}

TEST_F(TransportProcessTest, AShortStopResumesInOrder) {
    ASSERT_TRUE(EchoArrives(1));
    kill(child_, SIGSTOP);
    PumpUntil([] { return false; }, static_cast<int>(kTimeoutMs / 4));
    kill(child_, SIGCONT);
    EXPECT_TRUE(EchoArrives(2));
    EXPECT_TRUE(EchoArrives(3));
    EXPECT_EQ(losses_, 0);
    client_.dp_shutdown();
    EXPECT_EQ(HostExit(), kHostSawLeave);
}

} // namespace
