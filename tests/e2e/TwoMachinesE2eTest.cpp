#include "tests/e2e/Roster.h"
#include "tests/e2e/TwoMachines.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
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
// the deployment's start switch posts) a while after each battle screen opened; the host sends a chat line in the
// first battle and his surrender once it has run for a while.
constexpr const char* kStart = "when ScreenState is 13, after 100 steps: post start\n"
                               "when ScreenState is 13, entry 2, after 100 steps: post start\n";
constexpr const char* kChatAndSurrender = R"(when ScreenState is 13, after 150 steps: keydown Return
when ScreenState is 13, after 152 steps: keyup Return
when ScreenState is 13, after 154 steps: type Cover me
when ScreenState is 13, after 156 steps: keydown Return
when ScreenState is 13, after 158 steps: keyup Return
when ScreenState is 13, after 300 steps: post surrender
)";
// Breakout, the second of the sorted operations, on mission selection's list.
constexpr Point kBreakout{400, 281};
// The debriefing's next-battle button.
constexpr Point kNextBattle{584, 739};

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
    // The walks look at both screens.
    TwoMachinesTest() {
        host_.DrawForWatching();
        client_.DrawForWatching();
    }
    void MeetInTheLobbies() { TwoMachinesFixture::MeetInTheLobbies(std::string(kStart) + kChatAndSurrender, kStart); }
};

// The campaign and the battle the machine's last state line names.
std::string CampaignAndBattle(const Machine& machine) {
    const std::string state = machine.State();
    const std::size_t at = state.find(", campaign ");
    return at == std::string::npos ? state : state.substr(at, state.find(", box") - at);
}

// Each machine that has not yet entered the screen state for the entry-th time clicks at the point, until both have:
// a screen that waits for both players leads neither on before the other's click.
bool BothClickUntil(const Machine& host, const Machine& client, Point at, std::int32_t value, int entry) {
    const auto there = [&](const Machine& machine) { return machine.Entries(value) >= entry; };
    const auto deadline = WaitEnd(kBattlePatience);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const Machine* machine : {&host, &client}) {
            if (!there(*machine)) {
                machine->Click(at);
            }
        }
        if (WaitUntil([&] { return there(host) && there(client); }, kClickWait)) {
            return true;
        }
    }
    ADD_FAILURE() << "clicks at " << at.x << "," << at.y << " never led both to screen " << value << ": \""
                  << host.State() << "\", \"" << client.State() << "\"";
    return false;
}

// Clicks at the point until the machine's screen passes the check; false when it never did.
bool ClickUntilShown(const Machine& machine, Point at, const std::function<bool(const Pixels&)>& shown) {
    constexpr int kClicks = 5;
    for (int click = 0; click < kClicks; ++click) {
        machine.Click(at);
        if (shown(machine.WaitForCapture(shown, 10s))) {
            return true;
        }
    }
    return false;
}

// The roster of the machine's debriefing opens: its page shows.
bool OpenTheRoster(const Machine& machine) {
    return ClickUntilShown(machine, kRosterButton, ShowsTheRoster);
}

// The medal case's picture differs.
bool MedalCaseChanged(const Pixels& before, const Pixels& after) {
    constexpr int kCaseWidth = 120;
    constexpr int kCaseHeight = 150;
    const auto changed = [&](int x, int y) { return !Near(At(before, x, y), At(after, x, y), kTolerance); };
    for (int y = kMedalCase.y; y < kMedalCase.y + kCaseHeight && !before.empty() && !after.empty(); ++y) {
        for (int x = kMedalCase.x; x < kMedalCase.x + kCaseWidth; ++x) {
            if (changed(x, y)) {
                return true;
            }
        }
    }
    return false;
}

// Steps the roster's medal kind back until the case shows the medal: a click at a time, the next once the case shows
// that the last took (or showed nothing for long, the click lost), so that a late picture never lets a click step
// past the medal. False when no round of the kinds reached it.
bool StepBackToTheMedal(const Machine& machine, const char* medal) {
    constexpr int kClicks = 12;
    for (int click = 0; click < kClicks; ++click) {
        const Pixels before = machine.Capture();
        if (MedalShown(before, medal)) {
            return true;
        }
        machine.Click(kMedalKindLeft);
        machine.WaitForCapture([&](const Pixels& shot) { return MedalCaseChanged(before, shot); }, kClickWait);
    }
    return MedalShown(machine.Capture(), medal);
}

// The shares of a frame's digest: the whole, then the network's, the battle's, the world's, combat's and the
// computer opponent's.
std::vector<std::string> Shares(const std::string& digest) {
    std::istringstream words(digest);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// The round of the first debriefing.
int FirstDebriefingRound(const Machine& machine) {
    for (const auto& [key, digest] : machine.Frames()) {
        if (key.phase == kDebriefingPhase) {
            return key.round;
        }
    }
    return -1;
}

// A medal is given at once on the awarding machine and repeated on the other when its event arrives, a few turns
// later: through that debriefing every share but the battle's (and so the whole) agrees at each frame, and all agree
// at its last frame that both logged.
void ExpectTheMedalCaughtUp(const Machine& host, const Machine& client, int round) {
    constexpr std::size_t kBattleShare = 2;
    const auto hostFrames = host.Frames();
    const auto clientFrames = client.Frames();
    std::optional<FrameKey> last;
    for (const auto& [key, digest] : hostFrames) {
        const auto other = clientFrames.find(key);
        if (key.round != round || key.phase != kDebriefingPhase || other == clientFrames.end()) {
            continue;
        }
        auto hostShares = Shares(digest);
        auto clientShares = Shares(other->second);
        ASSERT_EQ(hostShares.size(), clientShares.size()) << digest;
        ASSERT_GT(hostShares.size(), kBattleShare) << digest;
        for (std::size_t share = 1; share < hostShares.size(); ++share) {
            EXPECT_TRUE(share == kBattleShare || hostShares[share] == clientShares[share])
                << "turn " << key.turn << ", share " << share;
        }
        last = key;
    }
    ASSERT_TRUE(last.has_value()) << "no debriefing frame that both logged";
    EXPECT_EQ(hostFrames.at(*last), clientFrames.at(*last)) << "the debriefing's last frame, turn " << last->turn;
}

// A line one machine sends shows in the other's log: the log changes there.
void ExpectTheOtherSeesIt(const Machine& sender, const Machine& receiver, const std::string& text) {
    const Pixels before = receiver.Capture();
    sender.Chat(text);
    const Pixels after =
        receiver.WaitForCapture([&](const Pixels& shot) { return LogChanges(before, shot) > 50; }, kPatience);
    EXPECT_GT(LogChanges(before, after), 50) << "\"" << text << "\" never reached the other's log";
}

TEST_F(TwoMachinesTest, ChatBothWaysThenAnOperationsTwoBattlesInStep) {
    MeetInTheLobbies();
    // The join's own system lines come first; the log then stands still.
    std::this_thread::sleep_for(5s);
    ExpectTheOtherSeesIt(host_, client_, "Hello Dora");
    ExpectTheOtherSeesIt(client_, host_, "Hello Carl");
    const std::int64_t chatted = LastTurnOf(host_, kLobbyPhase);

    // The host's Next, enabled once the client is ready, brings the host to mission selection, where he chooses an
    // operation; the client waits in its lobby until the host's choice is made, then follows into mission selection,
    // frozen on the host's operation, and goes on by its own Next.
    ASSERT_TRUE(host_.ClickUntil(kNext, kMissionSelection, kClickWait));
    ASSERT_TRUE(host_.ClickUntilStateHolds(kOperationTab, "\\operations\\"));
    ASSERT_TRUE(host_.ClickUntilStateHolds(kBreakout, "breakout"));
    ASSERT_TRUE(host_.ClickUntil(kNext, kStrategicMap, kClickWait));
    EXPECT_NE(host_.State().find("breakout"), std::string::npos) << host_.State();
    ASSERT_TRUE(client_.WaitForScreenState(kMissionSelection));
    ASSERT_TRUE(client_.ClickUntil(kNext, kStrategicMap, kClickWait));
    EXPECT_EQ(CampaignAndBattle(client_), CampaignAndBattle(host_)) << "the host's operation and battle";
    ASSERT_TRUE(host_.ClickUntil(kNext, kPurchase, kClickWait));
    ASSERT_TRUE(client_.ClickUntil(kNext, kPurchase, kClickWait));
    IntoTheBattle();

    // The host's script sends a line in the battle: the client's log shows it in the other player's colour.
    const auto otherChat = [](const Pixels& shot) {
        return ChatInk(shot, kOtherChatColour, kChatFirstLineTop, kChatFirstLineBottom) > 20;
    };
    EXPECT_TRUE(otherChat(client_.WaitForCapture(otherChat, kBattlePatience))) << "the host's line in the battle";

    // Both scripts post the start soon after the battle screen opens, the host's its surrender later: both are
    // debriefed. The next-battle buttons of both lead on, through the operation's map and the purchase, into its next
    // battle, whose start both scripts post again.
    ASSERT_TRUE(host_.WaitForScreenState(kDebriefing, kScriptPatience));
    ASSERT_TRUE(client_.WaitForScreenState(kDebriefing, kScriptPatience));
    for (const Machine* machine : {&host_, &client_}) {
        const auto frames = machine->Frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& f) {
            return f.first.phase == kBattlePhase;
        })) << "the battle ran";
    }

    // On his roster the host gives his first man the one kind of medal his beaten side earned, kind 4, two steps back
    // from the first; the client's roster shows it on the man.
    const auto hasTheRibbon = [](const Pixels& shot) { return FirstRibbonShows(shot, 0, "mini_armyc.bmp"); };
    ASSERT_TRUE(OpenTheRoster(host_)) << host_.State();
    ASSERT_TRUE(StepBackToTheMedal(host_, "a_army_comm.bmp"));
    ASSERT_TRUE(ClickUntilShown(host_, kFirstAward, hasTheRibbon));
    ASSERT_TRUE(OpenTheRoster(client_));
    EXPECT_TRUE(ClickUntilShown(client_, kAlliedRoster, hasTheRibbon)) << "the host's medal on the client";
    for (const Machine* machine : {&host_, &client_}) {
        machine->Click(kRosterBack);
    }

    ASSERT_TRUE(BothClickUntil(host_, client_, kNextBattle, kStrategicMap, 2));
    EXPECT_EQ(CampaignAndBattle(client_), CampaignAndBattle(host_)) << "the operation's next battle on both";
    ASSERT_TRUE(host_.ClickUntil(kNext, kPurchase, kClickWait, 2));
    ASSERT_TRUE(client_.ClickUntil(kNext, kPurchase, kClickWait, 2));
    IntoTheBattle(2);
    for (const Machine* machine : {&host_, &client_}) {
        EXPECT_TRUE(WaitUntil(
            [&] {
                const auto frames = machine->Frames();
                return frames.contains({1, kBattlePhase, 0});
            },
            kBattlePatience))
            << "the next battle started";
    }

    // The chat and the host's choices before they were sent reach no state the machines hash: every frame agrees, of
    // the lobby (the host choosing the mission too), of deployment, of the battle to its end, while each machine's
    // battle screen closes at a step of its own, of the debriefing, which both leave at one turn, but for the medal's
    // way to the client, and of the next battle.
    ASSERT_GT(chatted, 0);
    const int medalRound = FirstDebriefingRound(host_);
    ExpectTheSameFrames(host_, client_,
                        [&](FrameKey key) { return key.round != medalRound || key.phase != kDebriefingPhase; });
    ExpectTheMedalCaughtUp(host_, client_, medalRound);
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
