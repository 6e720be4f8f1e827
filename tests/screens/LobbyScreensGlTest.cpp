#include "net/Chat.h"
#include "screens/StaticScreens.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/DarkInk.h"
#include "tests/screens/support/FrontEndGlFixture.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

// The lobbies drawn from the data set's pictures in the engine's frame, with one machine's network manager whose
// chat log they show.
class LobbyScreensGlTest : public test::FrontEndGlFixture {
protected:
    void Open(LobbyScreen& screen) {
        rig_.stack.Open(&screen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(screen.IsFading());
    }
    void ExecuteChat(std::int32_t sender, const char* text) {
        const QN_Util::RefPtr<QN_Net::Chat> chat(
            new QN_Net::Chat(sender, QN_Util::String(text), QN_Net::Chat::kEveryone));
        chat->Execute();
    }
    // Dark ink on the log's line of the index.
    std::int32_t InkOnLine(std::int32_t index) const {
        const std::int32_t top = LobbyScreen::kLogTop + index * LobbyScreen::kLogStep;
        return test::DarkInk(pixels_, LobbyScreen::kLogX, top, LobbyScreen::kLogX + LobbyScreen::kLogWidth, top + 40);
    }

    nettest::NetMachine machine_;
    QN_Net::ActiveManager active_{machine_.manager};
};

// Each lobby's page with its buttons at rest (Next only on the host's), and the chat lines written in black one under
// the other from the log's top, the lines below them empty.
TEST_F(LobbyScreensGlTest, EachPageShowsItsButtonsAndTheChatLines) {
    constexpr const char* kHostPage = "menus/multiplayer/multiplayer_host_tavo.bmp";
    constexpr testsupport::PicturePart kBack{269, 665, 351, 708};
    constexpr testsupport::PicturePart kNext{669, 665, 751, 708};
    const struct {
        LobbyScreen* screen;
        const char* page;
        bool next;
    } lobbies[] = {{&mpHostScreen, kHostPage, true},
                   {&mpJoinScreen, "menus/multiplayer/multiplayer_join_tavo.bmp", false}};
    machine_.roles.SetupHost();
    machine_.roles.SetRemotePlayer("Bert");
    for (const auto& lobby : lobbies) {
        SCOPED_TRACE(lobby.screen->name);
        Open(*lobby.screen);
        ExecuteChat(QN_Net::Event::kNobody, "Bert has joined the game.");
        ExecuteChat(1, "Hello");
        Draw();
        EXPECT_TRUE(Shows(lobby.page, 0, 0));
        EXPECT_TRUE(Shows(lobby.page, 0, 0, kBack)) << "Back";
        EXPECT_EQ(Shows(kHostPage, 0, 0, kNext), lobby.next) << "Next";
        EXPECT_GT(InkOnLine(0), 0);
        EXPECT_GT(InkOnLine(1), 0);
        EXPECT_EQ(InkOnLine(2), 0);
        rig_.stack.CloseAll();
    }
}

} // namespace
} // namespace screens
