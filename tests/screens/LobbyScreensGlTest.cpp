#include "net/Chat.h"
#include "screens/StaticScreens.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/DarkInk.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tools/datakit/LobbyPictures.h"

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
    const struct {
        LobbyScreen* screen;
        std::uint32_t key;
        bool next;
    } lobbies[] = {{&mpHostScreen, datakit::kHostLobbyPageKey, true},
                   {&mpJoinScreen, datakit::kJoinLobbyPageKey, false}};
    machine_.roles.SetupHost();
    machine_.roles.SetRemotePlayer("Bert");
    for (const auto& lobby : lobbies) {
        SCOPED_TRACE(lobby.screen->name);
        Open(*lobby.screen);
        ExecuteChat(QN_Net::Event::kNobody, "Bert has joined the game.");
        ExecuteChat(1, "Hello");
        Draw();
        EXPECT_TRUE(KeyShown(0, 0, 1024, 768, lobby.key));
        EXPECT_TRUE(KeyShown(269, 665, 82, 43, datakit::kLobbyControlAtRest)) << "Back";
        EXPECT_EQ(KeyShown(669, 665, 82, 43, datakit::kLobbyControlAtRest), lobby.next) << "Next";
        EXPECT_GT(InkOnLine(0), 0);
        EXPECT_GT(InkOnLine(1), 0);
        EXPECT_EQ(InkOnLine(2), 0);
        rig_.stack.CloseAll();
    }
}

} // namespace
} // namespace screens
