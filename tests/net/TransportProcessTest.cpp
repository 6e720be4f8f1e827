#include "net/DirectPlayTransport.h"
#include "tests/net/support/LinkTimeout.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using nettest::LinkTimeoutMs;
using nettest::ReportBound;
using QN_Net::DirectPlayTransport;

// What the hosting process reports through its exit status.
constexpr int kHostSawLeave = 2;
constexpr int kHostGaveUp = 3;

// A hosting machine in a process of its own: echoes every message back and ends when its client has gone, or once
// every wait of the test that started it is long over.
[[noreturn]] void RunHost(int portPipe) {
    DirectPlayTransport host;
    host.SetLinkTimeout(LinkTimeoutMs());
    host.dp_startup(nullptr);
    bool left = false;
    QN_Net::dp_settings settings;
    settings.port = 0;
    host.dp_host("Host", settings, 2, [&](std::int32_t code, const QN_Net::dp_player*) {
        left = left || code == QN_Net::DP_EVENT_PLAYER_LEFT;
    });
    const std::uint16_t port = host.HostPort();
    (void)!write(portPipe, &port, sizeof port);
    nettest::StepUntil(
        [&] {
            host.dp_pump();
            std::vector<std::uint8_t> message;
            while (host.dp_receive(message)) {
                host.dp_send(message);
            }
        },
        [&] { return left; }, 3 * ReportBound());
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
        client_.SetLinkTimeout(LinkTimeoutMs());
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
    // Pumps the client until `done`, or until the other side has had far longer than the time-out to report it.
    bool PumpUntil(const std::function<bool()>& done) {
        return nettest::StepUntil([&] { client_.dp_pump(); }, done, ReportBound());
    }
    // Pumps the client for `span` on the steady clock, however slowly the machine runs its steps.
    void PumpFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        nettest::StepUntil([&] { client_.dp_pump(); }, [&] { return std::chrono::steady_clock::now() >= end; }, span);
    }
    bool Send(std::uint8_t mark) { return client_.dp_send(std::vector<std::uint8_t>(8, mark)); }
    // The next echoes, in the order they came back.
    std::vector<std::uint8_t> EchoMarks(std::size_t count) {
        std::vector<std::uint8_t> marks;
        PumpUntil([&] {
            std::vector<std::uint8_t> back;
            while (client_.dp_receive(back)) {
                marks.push_back(back.size() == 8 ? back[0] : 0);
            }
            return marks.size() >= count;
        });
        return marks;
    }
    bool EchoArrives(std::uint8_t mark) { return Send(mark) && EchoMarks(1) == std::vector<std::uint8_t>{mark}; }
    // The signal is sent and the process has stopped or gone on, as the system reports it, before these return.
    void StopHost() {
        kill(child_, SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(child_, &status, WUNTRACED), child_);
        ASSERT_TRUE(WIFSTOPPED(status));
    }
    void ResumeHost() {
        kill(child_, SIGCONT);
        int status = 0;
        ASSERT_EQ(waitpid(child_, &status, WCONTINUED), child_);
        ASSERT_TRUE(WIFCONTINUED(status));
    }
    // The host's exit status, or -1 when it has not ended within the report bound.
    int HostExit() {
        int status = 0;
        const bool ended =
            nettest::StepUntil([] {}, [&] { return waitpid(child_, &status, WNOHANG) == child_; }, ReportBound());
        if (!ended) {
            return -1;
        }
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    EXPECT_TRUE(PumpUntil([&] { return losses_ > 0; }));
    EXPECT_FALSE(client_.dp_is_connected());
    EXPECT_EQ(losses_, 1);
}

TEST_F(TransportProcessTest, AHostStoppedPastTheTimeOutIsLostAndLosesItsClientToo) {
    ASSERT_TRUE(EchoArrives(1));
    StopHost();
    EXPECT_TRUE(PumpUntil([&] { return losses_ > 0; }));
    client_.dp_shutdown();
    ResumeHost();
    EXPECT_EQ(HostExit(), kHostSawLeave);
    EXPECT_EQ(losses_, 1);
}

// A stop of a quarter of the time-out, measured on the clock however slowly the machine steps: what was sent
// meanwhile comes back first, then what was sent after it.
TEST_F(TransportProcessTest, AShortStopResumesInOrder) {
    ASSERT_TRUE(EchoArrives(1));
    StopHost();
    ASSERT_TRUE(Send(2));
    PumpFor(std::chrono::milliseconds(LinkTimeoutMs() / 4));
    ResumeHost();
    ASSERT_TRUE(Send(3));
    EXPECT_EQ(EchoMarks(2), (std::vector<std::uint8_t>{2, 3}));
    EXPECT_EQ(losses_, 0);
    client_.dp_shutdown();
    EXPECT_EQ(HostExit(), kHostSawLeave);
}

} // namespace
