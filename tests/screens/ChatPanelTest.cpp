#include "net/Chat.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/BattleWindowRig.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace screens {
namespace {

constexpr char kEnter = '\n';
constexpr char kEscape = '\x1b';

// The chat panel over the battle, with this machine's network manager.
class ChatPanelTest : public test::BattleWindowTest {
protected:
    void TearDown() override {
        shell::ScreenState = 0;
        chatPanel.Unload();
        BattleWindowTest::TearDown();
    }
    void OpenPanel() {
        rig_.stack.Open(&chatPanel, 0);
        rig_.Pass();
    }
    // Feeds the keys one pass each: Enter and Escape as keys, every other character typed.
    void Feed(const std::string& keys) {
        for (const char key : keys) {
            if (key == kEnter || key == kEscape) {
                keyboard_.PressFor(rig_, key == kEnter ? shell::KeyEnter : shell::KeyEscape);
                continue;
            }
            keyboard_.input.Keyboard()->AppendChar(static_cast<char16_t>(key));
            rig_.Pass();
            keyboard_.input.Keyboard()->ResetStep();
        }
    }
    // A chat line as it executes at a frame on this machine.
    static void Execute(std::int32_t sender, const char* text) {
        const QN_Util::RefPtr<QN_Net::Chat> chat(new QN_Net::Chat(sender, text, QN_Net::Chat::kEveryone));
        chat->Execute();
    }
    static const QN_UI::TextEdit& Entry() {
        return *static_cast<const QN_UI::TextEdit*>(chatPanel.GetGadget(ChatPanel::kEntry));
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const QN_Net::Chat* chat : machine_.Queued<QN_Net::Chat>()) {
            EXPECT_EQ(chat->recipient, QN_Net::Chat::kEveryone);
            sent.push_back(std::to_string(chat->player) + " " + chat->GetText().ToChars());
        }
        return sent;
    }
};

// Enter opens the entry at the bottom of the screen, a second Enter sends what it holds from the local slot to both
// players and closes it; an empty entry sends nothing; Escape closes it unsent. Typing while it is closed, or while the
// developer console is shown, goes nowhere.
TEST_F(ChatPanelTest, EnterOpensAndSendsEscapeCloses) {
    struct Case {
        const char* what;
        bool client;
        std::string keys;
        std::vector<std::string> sent;
        bool open;
        bool console = false;
    };
    for (const Case& c : {
             Case{"Enter, Enter with nothing typed", false, "\n\n", {}, false},
             Case{"the host sends", false, "\nhi there\n", {"0 hi there"}, false},
             Case{"the client sends", true, "\nhi\n", {"1 hi"}, false},
             Case{"two lines", false, "\na\n\nb\n", {"0 a", "0 b"}, false},
             Case{"Escape closes unsent", false, "\nhi\x1b", {}, false},
             Case{"typed before Enter goes nowhere", false, "xyz\nhi\n", {"0 hi"}, false},
             Case{"Escape with the entry closed does nothing", false, "\x1b", {}, false},
             Case{"open, typing", false, "\nhi", {}, true},
             Case{"the console shown takes the keys", false, "\nhi\n", {}, false, true},
             Case{"forty characters at most",
                  false,
                  "\n" + std::string(45, 'w') + "\n",
                  {"0 " + std::string(40, 'w')},
                  false},
         }) {
        SCOPED_TRACE(c.what);
        if (c.client) {
            machine_.BeClient();
        } else {
            machine_.BeHost();
        }
        Manager().queues = {};
        OpenPanel();
        shell::ConsoleShown = c.console;
        Feed(c.keys);
        shell::ConsoleShown = false;
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(chatPanel.HasKeyboardFocus(), c.open);
        EXPECT_EQ(Entry().enabled, c.open);
        EXPECT_EQ(Entry().hidden, !c.open);
        if (c.open) {
            EXPECT_EQ(Entry().rect, ChatPanel::kOpenBox);
        }
        EXPECT_EQ(std::string(Entry().GetText().ToChars()), c.open ? "hi" : "") << "a closed entry is emptied";
        rig_.stack.CloseAll();
    }
}

// The Escape that closes the entry goes no further: the battle screen below does not take it as the surrender key.
// With the entry closed, Escape reaches the battle screen as before; neither it nor a click closes the panel.
TEST_F(ChatPanelTest, TheEscapeThatClosesTheEntryDoesNotOpenTheSurrenderPopUp) {
    shell::GameWindowClass& surrender = *windows_.Find(InGameWindows::kSurrenderPopUp);
    rig_.stack.Open(&inGameScreen, 0);
    OpenPanel();
    Feed("\nhi\x1b");
    EXPECT_FALSE(chatPanel.HasKeyboardFocus());
    EXPECT_FALSE(test::ScreenRig::IsOpen(surrender));
    Feed("\x1b");
    EXPECT_TRUE(test::ScreenRig::IsOpen(surrender));
    rig_.Click(500, 300);
    rig_.Passes(30);
    EXPECT_TRUE(test::ScreenRig::IsOpen(chatPanel));
    EXPECT_TRUE(test::ScreenRig::IsOpen(inGameScreen));
    rig_.stack.CloseAll();
    inGameScreen.Unload();
}

// Each opening (each battle) starts with an empty log that keeps the latest five lines, and a closed entry, whatever
// the last battle left.
TEST_F(ChatPanelTest, EachOpeningEmptiesTheLogAndKeepsFive) {
    machine_.BeHost();
    OpenPanel();
    Feed("\nleft open");
    ASSERT_TRUE(chatPanel.HasKeyboardFocus());
    rig_.stack.CloseAll();
    for (int line = 0; line < 3; ++line) {
        Execute(0, "old");
    }
    OpenPanel();
    EXPECT_FALSE(chatPanel.HasKeyboardFocus());
    EXPECT_TRUE(Entry().hidden);
    EXPECT_EQ(QN_Net::GetChatLogSize(), 0);
    for (const char* text : {"1", "2", "3", "4", "5", "6"}) {
        Execute(1, text);
    }
    ASSERT_EQ(QN_Net::GetChatLogSize(), ChatPanel::kLogLimit);
    EXPECT_EQ(std::string(QN_Net::GetChatLogEntry(0)->GetText().ToChars()), "2") << "the sixth pushes the first out";
}

// A line shows whole for 15 s, fades out during its sixteenth second and is gone from then on.
TEST(ChatPanelLineTest, AlphaByAge) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t filed;
        std::int32_t now;
        std::optional<std::uint8_t> alpha;
    };
    for (const Case& c : {
             Case{1000, 1000, 255},
             Case{1000, 15999, 255},
             Case{1000, 16000, 255},
             Case{1000, 16500, 127},
             Case{1000, 16999, 0},
             Case{1000, 17000, std::nullopt},
             Case{1000, 500000, std::nullopt},
             Case{kMin, kMax, std::nullopt},
             Case{5000, 1000, 255},
         }) {
        EXPECT_EQ(ChatPanel::LineAlpha(c.filed, c.now), c.alpha) << c.filed << " at " << c.now;
    }
}

} // namespace
} // namespace screens
