#include "ai/PlayerLinks.h"
#include "ai/PlayerManager.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "platform/dplay/DirectPlay8.h"
#include "screens/ClientCancel.h"
#include "screens/NetworkAddress.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/DataFileChecksums.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace screens {
namespace {

using Choice = MultiplayerScreen;
using QN_Util::String;

std::string Resource(int id) {
    return String::FromResource(id).ToChars();
}

// A transport that hosts and joins as told, noting whether the "please wait" box stood when it was asked.
class ScriptedTransport : public QN_Net::Transport {
public:
    bool dp_startup(std::uint8_t* /*flag*/) override {
        started = true;
        return true;
    }
    bool dp_is_connected() const override { return connected; }
    bool dp_host(const String& playerName, const QN_Net::dp_settings& /*settings*/, std::int32_t /*maxPlayers*/,
                 const QN_Net::dp_callback& /*callback*/) override {
        NoteBox();
        hostedAs = playerName.ToChars();
        connected = succeeds;
        return succeeds;
    }
    bool dp_connect(const String& hostAddress, std::int32_t /*port*/, const String& /*playerName*/,
                    const QN_Net::dp_callback& /*callback*/) override {
        NoteBox();
        joinedAt = hostAddress.ToChars();
        connected = succeeds;
        return succeeds;
    }
    void dp_shutdown() override {
        connected = false;
        ++shutdowns;
    }
    std::int32_t dp_last_error() const override { return error; }
    void Reset(bool succeed, std::int32_t failure) {
        succeeds = succeed;
        error = failure;
        started = false;
        waitBoxShown = false;
        hostedAs.clear();
        joinedAt.clear();
    }

    bool succeeds = true;
    std::int32_t error = 0;
    bool connected = false;
    bool started = false;
    bool waitBoxShown = false;
    int shutdowns = 0;
    std::string hostedAs;
    std::string joinedAt;

private:
    void NoteBox() {
        waitBoxShown = started && messageBoxScreen.IsShown() &&
                       std::string(messageBoxScreen.text.ToChars()) == Resource(Choice::kInitializingText);
    }
};

// The notices the network shows, in the game's message box.
class BoxScreens : public QN_Net::NetScreens {
public:
    void ShowMessageBox(const String& text, std::int32_t kind, QN_Net::NoticeAction /*action*/) override {
        messageBoxScreen.Show(text, kind, nullptr, nullptr);
    }
};

// The multiplayer choice over a folder that holds every data file, with its own options and network manager.
class MultiplayerScreenTest : public testing::Test {
protected:
    MultiplayerScreenTest() {
        for (const std::string_view name : QN_Util::DataFileNames) {
            folder_.WriteFile(std::string("Data/Base/") + std::string(name), "data");
        }
        multiplayerScreen.dataFilesChecked = false;
        QN_Util::DataChecksumsComputed = false;
        options_->playerName = "Sam";
        options_->hostAddress = "10.0.0.7";
        QN_Net::TheNetManager = &manager_;
    }
    ~MultiplayerScreenTest() override {
        rig_.stack.CloseAll();
        QN_Net::TheNetManager = nullptr;
        RVI::thePlayerManager->SetupSinglePlayer();
    }

    void Open() {
        rig_.stack.CloseAll();
        rig_.stack.Open(&multiplayerScreen, 0);
        rig_.Passes(14);
    }
    void ClickGadget(std::size_t index) {
        const QN_UI::GadgetRect rect = multiplayerScreen.GetGadget(index)->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    static QN_UI::TextEdit& Entry(std::size_t index) {
        return *static_cast<QN_UI::TextEdit*>(multiplayerScreen.GetGadget(index));
    }
    static std::string EntryText(std::size_t index) { return Entry(index).GetText().ToChars(); }
    static std::string BoxText() { return messageBoxScreen.IsShown() ? messageBoxScreen.text.ToChars() : ""; }
    // Passes until the window is on top, at most two seconds' worth.
    bool PassUntilOnTop(const shell::GameWindowClass& window) {
        for (int pass = 0; pass < 60 && !test::ScreenRig::OnTop(window); ++pass) {
            rig_.Pass();
        }
        return test::ScreenRig::OnTop(window);
    }

    QN_Net::NetLinks Links() {
        QN_Net::NetLinks links;
        links.transport = &transport_;
        links.roles = &roles_;
        links.screens = &screens_;
        return links;
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installOptions_{QN_AI::TheOptions, *options_};
    ScriptedTransport transport_;
    BoxScreens screens_;
    RVI::PlayerLinks roles_{*RVI::thePlayerManager};
    QN_Net::NetManager manager_{Links()};
    test::ScreenRig rig_;
};

// Dotted IPv4 with parts of 0-255 only, in the form the transport reads.
TEST(NetworkAddressTest, TakesDottedIPv4Only) {
    for (const char* good : {"1.2.3.4", "192.168.0.10", "0.0.0.0", "255.255.255.255"}) {
        EXPECT_TRUE(IsValidAddress(good)) << good;
    }
    for (const char* bad : {"999.999.999.999", "256.1.1.1", "1.2.3", "1..2.3", ".1.2.3", "1.2.3.", "1.2.3.4.5",
                            "a.b.c.d", "", "01.2.3.4", "1.2.3.4 ", "1234.1.1.1", "-1.2.3.4"}) {
        EXPECT_FALSE(IsValidAddress(bad)) << bad;
    }
}

// Opening ends a running session and starts in host mode: the options' name, this machine's address, which cannot
// be edited.
TEST_F(MultiplayerScreenTest, OpensInHostModeEndingAnySession) {
    transport_.connected = true;
    Open();
    EXPECT_EQ(transport_.shutdowns, 1);
    EXPECT_EQ(shell::ScreenState, kMultiplayerChoiceState);
    EXPECT_TRUE(multiplayerScreen.hostMode);
    EXPECT_EQ(EntryText(Choice::kNameEntry), "Sam");
    EXPECT_EQ(EntryText(Choice::kAddressEntry), std::string(GetLocalAddress().ToChars()));
    EXPECT_FALSE(Entry(Choice::kAddressEntry).enabled);
    EXPECT_FALSE(messageBoxScreen.IsShown()) << "every data file is there";
}

// What the program's battle set-up does as a battle is freed: the player manager lets its players go.
class ReleasingOpponent : public battle::NothingAround {
public:
    void release_opponent() override { RVI::thePlayerManager->ReleasePlayers(); }
};

// A session that ended in its battle left the battle behind, its players and its lock-step state with it: the host's
// client gone, the host played on alone and took the notice's OK. Opening the multiplayer choice frees the battle and
// starts the lock-step state afresh before it makes the players, so that the next session's mission selection, which
// frees a battle left over, keeps them, and its battle starts on what the other machine's fresh program holds.
TEST_F(MultiplayerScreenTest, OpeningEndsTheBattleAnEndedSessionLeftBehind) {
    ReleasingOpponent opponent;
    const QN_Util::ScopedInstall<decltype(battle::battleNeighbours)> around(battle::battleNeighbours, opponent);
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.Init();
    players.CreatePlayers();
    battle::install_scenario(new battle::scenario());
    manager_.started = true;
    manager_.paused = true;
    players.SetupSinglePlayer();
    Open();
    EXPECT_EQ(battle::scenario_instance, nullptr);
    EXPECT_FALSE(manager_.started);
    EXPECT_FALSE(manager_.paused);

    players.SetupHost();
    rig_.stack.CloseAll();
    rig_.stack.Open(&gameScreen, 0);
    EXPECT_EQ(players.GetPlayerCount(), RVI::CPlayerManager::kSlots) << "the next session's players";
}

// The switch to join shows the options' host address to edit; back to host stores the edited one and shows this
// machine's again.
TEST_F(MultiplayerScreenTest, TheJoinSwitchTradesTheHostAddressWithTheOptions) {
    Open();
    ClickGadget(Choice::kJoinSwitch);
    EXPECT_FALSE(multiplayerScreen.hostMode);
    EXPECT_EQ(EntryText(Choice::kAddressEntry), "10.0.0.7");
    EXPECT_TRUE(Entry(Choice::kAddressEntry).enabled);
    Entry(Choice::kAddressEntry).SetText("10.0.0.8", true);
    ClickGadget(Choice::kJoinSwitch);
    EXPECT_TRUE(multiplayerScreen.hostMode);
    EXPECT_EQ(std::string(options_->hostAddress.ToChars()), "10.0.0.8");
    EXPECT_EQ(EntryText(Choice::kAddressEntry), std::string(GetLocalAddress().ToChars()));
    EXPECT_FALSE(Entry(Choice::kAddressEntry).enabled);
}

// The fields take what their texts may hold: the name printable code page 1252 up to 10 characters, the address
// digits and dots up to 16.
TEST_F(MultiplayerScreenTest, TheFieldsTakeOnlyTheirCharacters) {
    Open();
    ClickGadget(Choice::kJoinSwitch);
    const struct {
        std::size_t entry;
        const char16_t* typed;
        const char16_t* kept;
    } cases[] = {
        {Choice::kNameEntry, u"Zo\u00eb \u20ac\u65e5\u007f\u0001!", u"Zo\u00eb \u20ac!"},
        {Choice::kNameEntry, u"ABCDEFGHIJKL", u"ABCDEFGHIJ"},
        {Choice::kAddressEntry, u"1a.2-3.4 5", u"1.23.45"},
        {Choice::kAddressEntry, u"12345678901234567890", u"1234567890123456"},
    };
    for (const auto& test : cases) {
        QN_UI::TextEdit& entry = Entry(test.entry);
        entry.SetText("", true);
        multiplayerScreen.SetFocus(&entry);
        entry.OnText(String(test.typed));
        EXPECT_EQ(entry.GetText().Text(), std::u16string(test.kept)) << String(test.typed).ToChars();
    }
}

// Next refuses, in this order, a missing address (a host's own when this machine has none), one not dotted IPv4, and
// a missing name, hosting or joining. An accepted Next stores the name (and a join's address) in the options.
TEST_F(MultiplayerScreenTest, NextChecksTheAddressThenTheName) {
    const struct {
        bool join;
        const char* name;
        const char* address;
        int refusal; // 0 when accepted: the "please wait" box goes up
    } cases[] = {
        {true, "", "", Choice::kEnterAddressText},
        {true, "Al", "1.2.3", Choice::kValidAddressText},
        {true, "Al", "999.999.999.999", Choice::kValidAddressText},
        {true, "", "1.2.3.4", Choice::kEnterNameText},
        {false, "", "", Choice::kEnterAddressText},
        {false, "Al", "", Choice::kEnterAddressText},
        {false, "Al", "10.0.0", Choice::kValidAddressText},
        {false, "", "192.168.0.3", Choice::kEnterNameText},
        {false, "Al", "192.168.0.3", 0},
        {true, "Al", "192.168.0.10", 0},
    };
    for (const auto& test : cases) {
        const std::string what =
            std::string(test.join ? "join" : "host") + " '" + test.name + "' '" + test.address + "'";
        options_->playerName = "Sam";
        options_->hostAddress = "10.0.0.7";
        Open();
        if (test.join) {
            ClickGadget(Choice::kJoinSwitch);
        }
        Entry(Choice::kNameEntry).SetText(test.name, true);
        Entry(Choice::kAddressEntry).SetText(test.address, true);
        ClickGadget(Choice::kNext);
        EXPECT_EQ(BoxText(), Resource(test.refusal != 0 ? test.refusal : Choice::kInitializingText)) << what;
        EXPECT_EQ(multiplayerScreen.connectRequested || multiplayerScreen.connectNow, test.refusal == 0) << what;
        EXPECT_EQ(std::string(options_->playerName.ToChars()), test.refusal != 0 ? "Sam" : test.name) << what;
        EXPECT_EQ(std::string(options_->hostAddress.ToChars()),
                  test.refusal == 0 && test.join ? test.address : "10.0.0.7")
            << what;
    }
}

// The transport is asked one step after the "please wait" box went up; success fades into the lobby of the mode,
// failure tells why (a full session apart from other refusals) and stays. A host that refused this machine's
// version or data says so itself, and that notice is kept.
TEST_F(MultiplayerScreenTest, NextHostsOrJoinsAndTellsWhyItFailed) {
    const struct {
        bool join;
        bool succeeds;
        std::int32_t error;
        int text; // 0 for none
        const shell::GameWindowClass* next;
    } cases[] = {
        {false, true, 0, 0, &mpHostScreen},
        {false, false, 0, Choice::kCreateFailedText, nullptr},
        {true, true, 0, 0, &mpJoinScreen},
        {true, false, dplay::DPNERR_SESSIONFULL, Choice::kGameFullText, nullptr},
        {true, false, dplay::kRefused, Choice::kJoinFailedText, nullptr},
        {true, false, dplay::kVersionMismatch, 66, nullptr},
        {true, false, dplay::kDataMismatch, 64, nullptr},
    };
    for (const auto& test : cases) {
        const std::string what = std::string(test.join ? "join" : "host") + " error " + std::to_string(test.error);
        transport_.Reset(test.succeeds, test.error);
        manager_.lastTransportError = 0;
        Open();
        if (test.join) {
            ClickGadget(Choice::kJoinSwitch);
        }
        // This machine's address in host mode, whatever the machine running the test has.
        Entry(Choice::kAddressEntry).SetText("127.0.0.1", true);
        Entry(Choice::kNameEntry).SetText("Al", true);
        ClickGadget(Choice::kNext);
        rig_.Passes(2);
        EXPECT_TRUE(transport_.waitBoxShown) << what;
        if (test.join) {
            EXPECT_EQ(transport_.joinedAt, "127.0.0.1") << what;
        } else {
            EXPECT_EQ(transport_.hostedAs, "Al") << what << ": the session bears the name typed";
        }
        rig_.Pass();
        EXPECT_EQ(BoxText(), test.text != 0 ? Resource(test.text) : "") << what;
        if (test.next != nullptr) {
            EXPECT_TRUE(PassUntilOnTop(*test.next)) << what;
        } else {
            EXPECT_EQ(multiplayerScreen.action, Screen::kNoAction) << what;
            rig_.Passes(30);
            EXPECT_TRUE(test::ScreenRig::IsOpen(multiplayerScreen)) << what;
        }
    }
}

// Back keeps a join's name and address in the options, ends the session and returns to the main menu.
TEST_F(MultiplayerScreenTest, BackKeepsTheTypedFieldsAndLeavesForTheMainMenu) {
    Open();
    ClickGadget(Choice::kJoinSwitch);
    Entry(Choice::kNameEntry).SetText("Al", true);
    Entry(Choice::kAddressEntry).SetText("10.1.2.3", true);
    transport_.connected = true;
    ClickGadget(Choice::kBack);
    ASSERT_TRUE(PassUntilOnTop(mainMenuScreen));
    EXPECT_EQ(std::string(options_->playerName.ToChars()), "Al");
    EXPECT_EQ(std::string(options_->hostAddress.ToChars()), "10.1.2.3");
    EXPECT_FALSE(transport_.connected);
}

// A data file that cannot be read is reported once a run; its OK goes through the cancel dispatcher, which opens the
// screen afresh without the report.
TEST_F(MultiplayerScreenTest, AMissingDataFileIsReportedOnceAndItsOkReopensTheScreen) {
    std::remove(folder_.PathOf("Data/Base/GE_Units.txt").c_str());
    Open();
    EXPECT_EQ(BoxText(), std::string(Choice::kDataFileErrorText) + "GE_Units.txt");
    EXPECT_EQ(messageBoxScreen.okCallback, &DispatchClientCanceled);
    multiplayerScreen.hostMode = false;
    rig_.Click(512, 437);
    for (int pass = 0; pass < 30 && !multiplayerScreen.cancelled; ++pass) {
        rig_.Pass();
    }
    ASSERT_TRUE(multiplayerScreen.cancelled);
    for (int pass = 0; pass < 60 && multiplayerScreen.cancelled; ++pass) {
        rig_.Pass();
    }
    EXPECT_FALSE(multiplayerScreen.cancelled);
    EXPECT_TRUE(test::ScreenRig::OnTop(multiplayerScreen));
    EXPECT_TRUE(multiplayerScreen.hostMode) << "opened afresh";
    EXPECT_FALSE(messageBoxScreen.IsShown());
}

} // namespace
} // namespace screens
