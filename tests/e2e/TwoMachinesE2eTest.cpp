#include "tests/e2e/TwoMachines.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace e2e {
namespace {

// Two runs of the test modes' program on one machine, each on an X server of its own, meeting on 127.0.0.1: the
// host started with "host -Carl", the client with "client -127.0.0.1 -Dora" once the host's lobby is open. Each run
// writes its state lines and its log into its own folder; the test drives both with real input through each
// server's xdotool, waiting on the state lines, so that neither needs its steps aligned with the other's.

// The lobby's chat log: five lines from (213, 250) down, 50 pixels apart.
constexpr int kLogLeft = 213;
constexpr int kLogTop = 250;
constexpr int kLogRight = 801;
constexpr int kLogBottom = 500;
// What the scripts do on their own, the battle's steps being in step on both machines: each posts the start (what
// the deployment's start switch posts) a while after the battle screen opened, and the host his surrender once the
// battle has run for a while.
constexpr const char* kStart = "when ScreenState is 13, after 100 steps: post start\n";
constexpr const char* kSurrender = "when ScreenState is 13, after 400 steps: post surrender\n";
// The host's lobby's Back.
constexpr Point kBack{310, 686};
// Where Next is on the host's lobby, mission selection, the strategic map and the purchase.
constexpr Point kNext{kMissionNextX, kMissionNextY};

// Pixels that differ between two captures in the lobby's log.
int LogChanges(const Pixels& before, const Pixels& after) {
    int changed = 0;
    for (int y = kLogTop; y < kLogBottom && !before.empty() && !after.empty(); ++y) {
        for (int x = kLogLeft; x < kLogRight; ++x) {
            changed += Near(At(before, x, y), At(after, x, y), kTolerance) ? 0 : 1;
        }
    }
    return changed;
}

class TwoMachinesTest : public TwoMachinesFixture {
protected:
    void MeetInTheLobbies() { TwoMachinesFixture::MeetInTheLobbies(std::string(kStart) + kSurrender, kStart); }
};

// A line one machine sends shows in the other's log: the log changes there.
void ExpectTheOtherSeesIt(const Machine& sender, const Machine& receiver, const std::string& text) {
    const Pixels before = receiver.Capture();
    sender.Chat(text);
    const Pixels after =
        receiver.WaitForCapture([&](const Pixels& shot) { return LogChanges(before, shot) > 50; }, kPatience);
    EXPECT_GT(LogChanges(before, after), 50) << "\"" << text << "\" never reached the other's log";
}

TEST_F(TwoMachinesTest, ChatBothWaysThenOneBattleInStepToTheDebriefing) {
    MeetInTheLobbies();
    // The join's own system lines come first; the log then stands still.
    std::this_thread::sleep_for(5s);
    ExpectTheOtherSeesIt(host_, client_, "Hello Dora");
    ExpectTheOtherSeesIt(client_, host_, "Hello Carl");
    const std::int64_t chatted = LastTurnOf(host_, kLobbyPhase);

    // The host's Next, enabled once the client is ready, brings the host to mission selection; the client waits in
    // its lobby until the host's choice is made, then follows into mission selection, frozen on the host's battle,
    // and goes on by its own Next.
    ASSERT_TRUE(host_.ClickUntil(kNext, 8));
    host_.Click({kSmallBattleX, kSmallBattleY});
    ASSERT_TRUE(host_.ClickUntil(kNext, 11));
    EXPECT_NE(host_.State().find("hill 108 small.btl"), std::string::npos) << host_.State();
    ASSERT_TRUE(client_.WaitForScreenState(8));
    ASSERT_TRUE(client_.ClickUntil(kNext, 11));
    EXPECT_NE(client_.State().find("hill 108 small.btl"), std::string::npos) << "the host's battle\n"
                                                                             << client_.State();
    ASSERT_TRUE(host_.ClickUntil(kNext, 12));
    ASSERT_TRUE(client_.ClickUntil(kNext, 12));
    // Both buy the first group on offer and go on; the battle loads on both.
    client_.Click({kFirstOfferX, kFirstOfferY});
    host_.Click({kFirstOfferX, kFirstOfferY});
    client_.Click(kNext);
    host_.Click(kNext);
    ASSERT_TRUE(host_.WaitForScreenState(13, kScriptPatience));
    ASSERT_TRUE(client_.WaitForScreenState(13, kScriptPatience));

    // Both scripts post the start soon after the battle screen opens, the host's its surrender later: both are
    // debriefed.
    EXPECT_TRUE(host_.WaitForScreenState(14, kScriptPatience));
    EXPECT_TRUE(client_.WaitForScreenState(14, kScriptPatience));
    for (const Machine* machine : {&host_, &client_}) {
        const auto frames = machine->Frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& f) {
            return f.first.first == kBattlePhase;
        })) << "the battle ran";
    }

    // The lobby's chat and the host's choices before they were sent reach no state the machines hash: every frame
    // agrees, of the lobby (the host choosing the mission too), of deployment, of the battle to its end, while each
    // machine's battle screen closes at a step of its own, and of the debriefing.
    ASSERT_GT(chatted, 0);
    ASSERT_GE(LastTurnOf(host_, kDebriefingPhase), 0) << "the debriefing's frames were logged";
    ExpectTheSameFrames(host_, client_, [](FrameKey) { return true; });
}

TEST_F(TwoMachinesTest, TheClientKilledInTheLobbyLeavesTheHostTheNewsAndAWayBack) {
    MeetInTheLobbies();
    std::this_thread::sleep_for(5s);
    const Pixels before = host_.Capture();
    client_.Kill();
    const Pixels after =
        host_.WaitForCapture([&](const Pixels& shot) { return LogChanges(before, shot) > 50; }, kPatience);
    EXPECT_GT(LogChanges(before, after), 50) << "the host's log never told of the client gone";
    EXPECT_NE(host_.State().find(", screen 6,"), std::string::npos) << host_.State();
    EXPECT_TRUE(host_.ClickUntil(kBack, 5));
}

} // namespace
} // namespace e2e
