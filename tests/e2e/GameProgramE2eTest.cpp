#include "tests/platform/ddraw/XvfbScreen.h"
#include "tests/support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The environment's sky before any world is loaded, and the quadrants of the interface test card, which the
// window stack's stand-in shows 320 x 200 in the middle of the frame.
constexpr std::uint32_t kSky = 0x4060A0;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr auto kPatience = 30s;

bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string Hex(std::uint32_t colour) {
    std::ostringstream text;
    text << std::hex << colour;
    return text.str();
}

class GameProgramTest : public testing::Test {
protected:
    GameProgramTest() : screen_(kWidth, kHeight) {
        std::filesystem::copy(TAVO_DATA_DIR, fixture_.Path(), std::filesystem::copy_options::recursive);
    }
    ~GameProgramTest() override {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
    }

    // Starts the game on the copy of the data set, its diagnostics going to a file.
    void Start() {
        ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
        program_ = fork();
        ASSERT_GE(program_, 0);
        if (program_ == 0) {
            const int log = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
            setenv("TAVO_INSTALL_PATH", fixture_.Path().c_str(), 1);
            execl(TAVO_PROGRAM, TAVO_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Waits until the frame shows the sky around the card.
    std::vector<std::uint32_t> WaitForFrame() {
        std::vector<std::uint32_t> pixels;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            pixels = screen_.Capture();
            if (!pixels.empty() && Near(At(pixels, 5, 5), kSky, 4) && Near(At(pixels, 660, 475), kWhite, 8)) {
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
        return pixels;
    }

    // The program's exit status, or -1 when it did not end in time.
    int WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(program_, &status, WNOHANG) == program_) {
                program_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    std::string Log() const {
        std::ifstream file(LogPath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string LogPath() const { return fixture_.Path() + "/tavo-e2e.log"; }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }

    platform::ddraw::testing::XvfbScreen screen_;
    testsupport::FixtureFolder fixture_;
    pid_t program_ = -1;
};

TEST_F(GameProgramTest, ShowsTheSkyAndTheCardThenClosesInOrder) {
    Start();
    const std::vector<std::uint32_t> pixels = WaitForFrame();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight) << Log();
    struct Key {
        int x, y;
        std::uint32_t colour;
        int tolerance;
    };
    // The cleared frame in its corners and beside the card, and each quadrant of the card the 2D layer drew.
    for (const Key key : {Key{5, 5, kSky, 4}, Key{1018, 762, kSky, 4}, Key{340, 384, kSky, 4}, Key{500, 375, kRed, 8},
                          Key{660, 375, kGreen, 8}, Key{365, 475, kBlue, 8}, Key{660, 475, kWhite, 8}}) {
        EXPECT_TRUE(Near(At(pixels, key.x, key.y), key.colour, key.tolerance))
            << "at " << key.x << "," << key.y << ": " << Hex(At(pixels, key.x, key.y)) << ", not " << Hex(key.colour);
    }

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(fixture_.Path() + "/options.sav"));
}

TEST_F(GameProgramTest, TerminationClosesLikeTheCloseBox) {
    Start();
    ASSERT_FALSE(WaitForFrame().empty());
    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

} // namespace
