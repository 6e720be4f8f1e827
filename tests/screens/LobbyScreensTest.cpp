#include "gamedata/AIOptionsC.h"
#include "net/Chat.h"
#include "net/ControlEvents.h"
#include "platform/dplay/DirectPlay8.h"
#include "screens/ClientCancel.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/TextEdit.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/DataFileChecksums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens {
namespace {

using QN_Util::String;

// A transport whose hosting and joining the test decides: a host succeeds or not, a join succeeds from the given
// attempt on; each attempt is counted.
class LobbyTransport : public QN_Net::Transport {
public:
    static constexpr int kNever = 0;

    bool dp_startup(std::uint8_t* /*flag*/) override {
        ++startups;
        return true;
    }
    bool dp_is_connected() const override { return connected; }
    bool dp_is_server_started() const override { return connected && hosting; }
    bool dp_host(const QN_Util::String& /*name*/, const QN_Net::dp_settings& /*settings*/, std::int32_t /*max*/,
                 const QN_Net::dp_callback& /*callback*/) override {
        ++hosts;
        connected = hosting = hostSucceeds;
        return hostSucceeds;
    }
    bool dp_connect(const QN_Util::String& address, std::int32_t /*port*/, const QN_Util::String& /*name*/,
                    const QN_Net::dp_callback& /*callback*/) override {
        addresses.emplace_back(address.ToChars());
        connected = joinSucceedsAt != kNever && static_cast<int>(addresses.size()) >= joinSucceedsAt;
        return connected;
    }
    std::int32_t dp_last_error() const override { return connected ? 0 : refusal; }
    void dp_shutdown() override { connected = hosting = false; }

    bool connected = false;
    bool hosting = false;
    bool hostSucceeds = true;
    int joinSucceedsAt = kNever;
    // What the host answers a join that fails.
    std::int32_t refusal = 0;
    int startups = 0;
    int hosts = 0;
    std::vector<std::string> addresses;
};

// Both lobbies on the window stack with one machine's network manager over the test's transport, an options record
// naming the player Anna, and the data files taken as checked.
class LobbyScreensTest : public testing::Test {
protected:
    LobbyScreensTest() {
        QN_Util::DataChecksumsComputed = true;
        shell::ScreenState = 0;
    }
    ~LobbyScreensTest() override {
        rig_.stack.CloseAll();
        QN_Util::DataChecksumsComputed = checksumsComputed_;
        mpHostScreen.autoHost = false;
        mpJoinScreen.autoJoin = false;
        multiplayerScreen.joinAtOpening = false;
    }

    void Open(LobbyScreen& screen) {
        rig_.stack.Open(&screen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(screen.IsFading());
    }
    void ClickGadget(const LobbyScreen& screen, std::size_t index) {
        const QN_UI::GadgetRect rect = screen.GetGadget(index)->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // Passes until the window is on top, at most two seconds' worth.
    bool PassUntilOnTop(const shell::GameWindowClass& window) {
        for (int pass = 0; pass < 60 && !test::ScreenRig::OnTop(window); ++pass) {
            rig_.Pass();
        }
        return test::ScreenRig::OnTop(window);
    }
    // The events of class T waiting in the manager's queues.
    template <class T>
    std::vector<const QN_Net::Event*> Queued() const {
        std::vector<const QN_Net::Event*> found;
        for (const QN_Net::EventQueue& queue : machine_.manager.queues) {
            for (const auto& event : queue.Events()) {
                if (event->GetClassInfo() == &T::classInfo) {
                    found.push_back(event.Get());
                }
            }
        }
        return found;
    }
    void ExecuteChat(std::int32_t sender, const char* text) {
        const QN_Util::RefPtr<QN_Net::Chat> chat(new QN_Net::Chat(sender, String(text), QN_Net::Chat::kEveryone));
        chat->Execute();
    }
    static bool BoxSays(const std::string& text, std::int32_t kind) {
        return messageBoxScreen.IsShown() && std::string(messageBoxScreen.text.ToChars()) == text &&
               messageBoxScreen.kind == kind;
    }
    static std::string Text(int entry) { return String::FromResource(entry).ToChars(); }
    bool NextEnabled() const { return mpHostScreen.GetGadget(MPHostScreen::kNext)->enabled; }

    const bool checksumsComputed_ = QN_Util::DataChecksumsComputed;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{[] {
        auto* options = new QN_AI::AIOptionsC;
        options->playerName = "Anna";
        return options;
    }()};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    LobbyTransport transport_;
    nettest::NetMachine machine_{&transport_};
    QN_Net::ActiveManager active_{machine_.manager};
    test::ScreenRig rig_;
    test::ScreenKeyboard keyboard_;
};

// Each lobby publishes its screen state, and a client cancel fades it out to the multiplayer screen.
TEST_F(LobbyScreensTest, EachLobbyLeavesForTheMultiplayerScreenOnACancel) {
    const struct {
        LobbyScreen* screen;
        std::int32_t state;
    } lobbies[] = {{&mpHostScreen, kHostLobbyState}, {&mpJoinScreen, kJoinLobbyState}};
    for (const auto& lobby : lobbies) {
        SCOPED_TRACE(lobby.screen->name);
        Open(*lobby.screen);
        EXPECT_EQ(shell::ScreenState, lobby.state);
        lobby.screen->ClientCanceled();
        EXPECT_EQ(lobby.screen->fadeDirection, shell::GameWindowClass::kFadeToBlack);
        ASSERT_TRUE(PassUntilOnTop(multiplayerScreen));
        EXPECT_FALSE(lobby.screen->cancelled);
        rig_.stack.CloseAll();
    }
}

// Enter sends the typed line from this machine's slot to both players and empties the entry; Enter on an empty entry
// sends nothing, and Escape empties it without sending.
TEST_F(LobbyScreensTest, TheChatEntrySendsOnEnterAndEmptiesOnEscape) {
    const struct {
        LobbyScreen* screen;
        bool client;
    } lobbies[] = {{&mpHostScreen, false}, {&mpJoinScreen, true}};
    for (const auto& lobby : lobbies) {
        SCOPED_TRACE(lobby.screen->name);
        machine_.session.chat.clear();
        if (lobby.client) {
            machine_.roles.SetupClient();
        } else {
            machine_.roles.SetupHost();
        }
        Open(*lobby.screen);
        QN_UI::TextEdit& entry = *lobby.screen->ChatEntry();
        EXPECT_EQ(lobby.screen->focus.Get(), &entry);
        keyboard_.PressFor(rig_, shell::KeyEnter);
        EXPECT_TRUE(machine_.session.chat.empty());
        entry.SetText("Hello there", true);
        keyboard_.PressFor(rig_, shell::KeyEnter);
        EXPECT_EQ(machine_.session.chat,
                  std::vector<std::string>{(lobby.client ? "1" : "0") + std::string(">-2 Hello there")});
        EXPECT_TRUE(entry.GetText().IsEmpty());
        entry.SetText("never sent", true);
        keyboard_.PressFor(rig_, shell::KeyEscape);
        EXPECT_TRUE(entry.GetText().IsEmpty());
        EXPECT_EQ(machine_.session.chat.size(), 1u);
        rig_.stack.CloseAll();
    }
}

// The log names the system and the players of slots 0 and 1, holds the last five lines from each opening on, and a
// line from a slot no player has is not drawn.
TEST_F(LobbyScreensTest, TheLogKeepsTheLastFiveLinesWithTheirSenders) {
    machine_.roles.SetupHost();
    machine_.roles.SetRemotePlayer("Bert");
    ExecuteChat(0, "before the lobby");
    Open(mpHostScreen);
    EXPECT_EQ(QN_Net::GetChatLogSize(), 0);
    ExecuteChat(QN_Net::Event::kNobody, "Bert has joined the game.");
    ExecuteChat(0, "hello %s%n");
    ExecuteChat(1, "hi");
    ExecuteChat(7, "from nowhere");
    const std::vector<std::string> lines = {"System: Bert has joined the game.", "Anna: hello %s%n", "Bert: hi", ""};
    ASSERT_EQ(QN_Net::GetChatLogSize(), 4);
    for (std::uint32_t index = 0; index < lines.size(); ++index) {
        EXPECT_EQ(std::string(mpHostScreen.LogLine(*QN_Net::GetChatLogEntry(index)).ToChars()), lines[index]);
    }
    ExecuteChat(1, "fifth");
    ExecuteChat(1, "sixth");
    ASSERT_EQ(QN_Net::GetChatLogSize(), LobbyScreen::kChatLogLimit);
    EXPECT_EQ(std::string(QN_Net::GetChatLogEntry(0)->GetText().ToChars()), "hello %s%n") << "the oldest went";
    EXPECT_EQ(std::string(mpJoinScreen.LogLine(*QN_Net::GetChatLogEntry(0)).ToChars()), "Anna: hello %s%n");
}

// Next stays disabled until a client is connected and ready, and is enabled in the first step after; it tells both
// machines that the host goes to the mission selection, and the lobby fades out to it.
TEST_F(LobbyScreensTest, NextWaitsForAConnectedReadyClient) {
    Open(mpHostScreen);
    EXPECT_FALSE(NextEnabled());
    ClickGadget(mpHostScreen, MPHostScreen::kNext);
    EXPECT_EQ(mpHostScreen.action, Screen::kNoAction);
    transport_.connected = transport_.hosting = true;
    rig_.Pass();
    EXPECT_FALSE(NextEnabled()) << "hosting, nobody joined";
    machine_.manager.sessionConnected = true;
    rig_.Pass();
    EXPECT_TRUE(NextEnabled());
    mpHostScreen.peerReady = false;
    rig_.Pass();
    EXPECT_FALSE(NextEnabled()) << "the client is still in its debriefing";
    mpHostScreen.OnPlayerReadyAgain();
    rig_.Pass();
    ASSERT_TRUE(NextEnabled());

    // The pointer moved off Next and back.
    rig_.MoveTo(0, 0);
    rig_.Pass();
    ClickGadget(mpHostScreen, MPHostScreen::kNext);
    const auto posted = Queued<QN_Net::EventHostToScenario>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->player, 0);
    EXPECT_EQ(posted[0]->phase, machine_.manager.phase);
    EXPECT_EQ(posted[0]->turn, machine_.manager.nextFrameTurn);
    ASSERT_TRUE(PassUntilOnTop(gameScreen));
    EXPECT_FALSE(mpHostScreen.peerReady);
}

// The pointer resting on Next while it waits for the client, as it rests after the multiplayer choice's Next at the
// same place: once enabled, Next takes a click there without a move.
TEST_F(LobbyScreensTest, NextTakesAClickUnderThePointerThatRestedOnIt) {
    Open(mpHostScreen);
    const QN_UI::GadgetRect rect = mpHostScreen.GetGadget(MPHostScreen::kNext)->rect;
    rig_.MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    rig_.Pass();
    transport_.connected = transport_.hosting = true;
    machine_.manager.sessionConnected = true;
    rig_.Pass();
    ASSERT_TRUE(NextEnabled());
    rig_.SetLeft(true);
    rig_.Pass();
    rig_.SetLeft(false);
    rig_.Pass();
    EXPECT_EQ(Queued<QN_Net::EventHostToScenario>().size(), 1u);
    EXPECT_TRUE(PassUntilOnTop(gameScreen));
}

// Back returns to the multiplayer screen; the host tells a connected client that it quits, and nobody otherwise. The
// client's Back posts nothing: its session ends as the multiplayer screen opens.
TEST_F(LobbyScreensTest, BackTellsOnlyAConnectedClient) {
    const struct {
        LobbyScreen* screen;
        std::size_t back;
        bool connected;
        std::size_t quits;
    } cases[] = {
        {&mpHostScreen, MPHostScreen::kBack, false, 0},
        {&mpHostScreen, MPHostScreen::kBack, true, 1},
        {&mpJoinScreen, MPJoinScreen::kBack, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen->name) + (c.connected ? " connected" : " alone"));
        for (QN_Net::EventQueue& queue : machine_.manager.queues) {
            queue.Clear();
        }
        machine_.manager.sessionConnected = c.connected;
        Open(*c.screen);
        ClickGadget(*c.screen, c.back);
        const auto quits = Queued<QN_Net::EventPlayerQuit>();
        ASSERT_EQ(quits.size(), c.quits);
        for (const QN_Net::Event* quit : quits) {
            EXPECT_EQ(quit->phase, QN_Net::Event::kAnyPhase);
            EXPECT_EQ(quit->turn, QN_Net::Event::kUnscheduled);
        }
        ASSERT_TRUE(PassUntilOnTop(multiplayerScreen));
        rig_.stack.CloseAll();
    }
}

// The client follows the host only once the mission's data has loaded, after a fade; Back is ignored meanwhile. A
// later follow, after the lobby opened again, fades too.
TEST_F(LobbyScreensTest, TheClientFollowsTheHostAfterTheMissionLoadedWithAFadeEachTime) {
    machine_.roles.SetupClient();
    for (int follow = 0; follow < 2; ++follow) {
        SCOPED_TRACE(follow);
        machine_.manager.exchanges.ScenarioReady = false;
        Open(mpJoinScreen);
        EXPECT_FALSE(mpJoinScreen.followFadeStarted);
        mpJoinScreen.OnJoinToNextScreen();
        rig_.Passes(30);
        EXPECT_TRUE(test::ScreenRig::OnTop(mpJoinScreen)) << "the mission is still on its way";
        ClickGadget(mpJoinScreen, MPJoinScreen::kBack);
        EXPECT_EQ(mpJoinScreen.action, Screen::kNoAction);
        machine_.manager.exchanges.ScenarioReady = true;
        rig_.Pass();
        EXPECT_TRUE(mpJoinScreen.followFadeStarted);
        EXPECT_EQ(mpJoinScreen.fadeDirection, shell::GameWindowClass::kFadeToBlack);
        ASSERT_TRUE(PassUntilOnTop(gameScreen));
        EXPECT_FALSE(mpJoinScreen.followHost);
        rig_.stack.CloseAll();
    }
}

// The command line's name and address are kept cut to 49 and 15 bytes.
TEST_F(LobbyScreensTest, CommandLineNamesAndAddressesAreCut) {
    const std::string longName(80, 'N');
    const std::string longAddress = "127.000.000.001.5";
    mpHostScreen.SetAutoHost(longName, "127.0.0.1");
    mpJoinScreen.SetAutoJoin(longName, longAddress);
    for (const LobbyScreen* screen :
         {static_cast<LobbyScreen*>(&mpHostScreen), static_cast<LobbyScreen*>(&mpJoinScreen)}) {
        EXPECT_EQ(screen->commandLineName, longName.substr(0, LobbyScreen::kCommandLineNameBytes)) << screen->name;
    }
    EXPECT_EQ(mpHostScreen.commandLineAddress, "127.0.0.1");
    EXPECT_EQ(mpJoinScreen.commandLineAddress, longAddress.substr(0, LobbyScreen::kCommandLineAddressBytes));
    EXPECT_TRUE(mpHostScreen.autoHost);
    EXPECT_TRUE(mpJoinScreen.autoJoin);
}

// Started with "host", the lobby shows the hosting text for one step, then hosts under the command line's name; once
// hosting it does not host again. A failure is told, with an OK that winds the session down.
TEST_F(LobbyScreensTest, TheCommandLineHostShowsItsBoxThenHosts) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        transport_.hostSucceeds = succeeds;
        transport_.hosts = 0;
        mpHostScreen.SetAutoHost("Carl", "127.0.0.1");
        rig_.stack.Open(&mpHostScreen, 0);
        for (int pass = 0; pass < 30 && !messageBoxScreen.IsShown(); ++pass) {
            rig_.Pass();
        }
        EXPECT_TRUE(BoxSays(Text(MPHostScreen::kConnectingText), MessageBoxScreen::kPlain));
        EXPECT_EQ(transport_.hosts, 0) << "the box is drawn first";
        rig_.Pass();
        EXPECT_EQ(transport_.hosts, 1);
        EXPECT_EQ(std::string(options_->playerName.ToChars()), "Carl");
        rig_.Passes(10);
        if (succeeds) {
            EXPECT_FALSE(messageBoxScreen.IsShown());
            EXPECT_EQ(transport_.hosts, 1);
        } else {
            ASSERT_TRUE(BoxSays(Text(MPHostScreen::kHostFailedText), MessageBoxScreen::kOk));
            EXPECT_EQ(messageBoxScreen.okCallback, &DispatchClientCanceled);
        }
        rig_.stack.CloseAll();
        transport_.dp_shutdown();
    }
}

// Without its data files the command-line host shows the file it could not read and creates no session.
TEST_F(LobbyScreensTest, AMissingDataFileStopsTheCommandLineHost) {
    const testsupport::FixtureFolder empty;
    const testsupport::ScopedCurrentFolder inEmpty(empty.Path());
    QN_Util::DataChecksumsComputed = false;
    mpHostScreen.SetAutoHost("Carl", "127.0.0.1");
    mpHostScreen.AutoHost();
    EXPECT_EQ(transport_.hosts, 0);
    EXPECT_TRUE(BoxSays(LobbyScreen::kMissingFileText.ToChars() + std::string(QN_Util::DataFileNames[0]),
                        MessageBoxScreen::kOk));
}

// The command-line join tries the host up to 20 times and stops at the first success; an address that is not dotted
// IPv4 is not tried. Each failure is told with text 50.
TEST_F(LobbyScreensTest, TheCommandLineJoinTriesTwentyTimesAtADottedAddress) {
    const struct {
        const char* address;
        int succeedsAt;
        std::size_t attempts;
    } cases[] = {
        {"127.0.0.1", LobbyTransport::kNever, MPJoinScreen::kJoinAttempts},
        {"127.0.0.1", 3, 3},
        {"localhost", 1, 0},
        {"300.0.0.1", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + std::to_string(c.succeedsAt));
        transport_.dp_shutdown();
        transport_.addresses.clear();
        transport_.joinSucceedsAt = c.succeedsAt;
        mpJoinScreen.SetAutoJoin("Dora", c.address);
        mpJoinScreen.AutoJoin();
        EXPECT_EQ(transport_.addresses.size(), c.attempts);
        for (const std::string& address : transport_.addresses) {
            EXPECT_EQ(address, c.address);
        }
        const bool joined = c.attempts != 0 && static_cast<int>(c.attempts) == c.succeedsAt;
        EXPECT_EQ(transport_.connected, joined);
        EXPECT_EQ(BoxSays(Text(MPJoinScreen::kJoinFailedText), MessageBoxScreen::kOk), !joined);
        EXPECT_EQ(multiplayerScreen.joinAtOpening, !joined) << "the multiplayer choice offers the join again";
        multiplayerScreen.joinAtOpening = false;
        rig_.stack.CloseAll();
    }
}

// A host that refuses this machine's program or data says why in a notice of its own: the join is not tried again,
// and text 50 does not take the notice's place.
TEST_F(LobbyScreensTest, ACommandLineJoinTheHostRefusesStopsAndKeepsItsNotice) {
    for (const std::int32_t refusal : {dplay::kVersionMismatch, dplay::kDataMismatch}) {
        SCOPED_TRACE(refusal);
        transport_.dp_shutdown();
        transport_.addresses.clear();
        transport_.refusal = refusal;
        mpJoinScreen.SetAutoJoin("Dora", "127.0.0.1");
        mpJoinScreen.AutoJoin();
        EXPECT_EQ(transport_.addresses.size(), 1u);
        EXPECT_FALSE(BoxSays(Text(MPJoinScreen::kJoinFailedText), MessageBoxScreen::kOk));
        rig_.stack.CloseAll();
    }
}

} // namespace
} // namespace screens
