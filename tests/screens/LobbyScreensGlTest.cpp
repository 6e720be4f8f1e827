#include "net/Chat.h"
#include "screens/StaticScreens.h"
#include "shell/widgets/TextEdit.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/DarkInk.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tools/datakit/screens/LobbyPictures.h"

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

// Typed words, those reaching below the line and the caret too, stand whole on the chat entry's white line.
TEST_F(LobbyScreensGlTest, TheChatEntrysWordsAndCaretStandOnItsWhiteLine) {
    constexpr std::uint32_t kInkTolerance = 24;
    const auto ink = [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        std::int32_t count = 0;
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x) {
                count += platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, y), 0, kInkTolerance);
            }
        }
        return count;
    };
    const datakit::PictureRect& paper = datakit::kLobbyEntryPaper;
    machine_.roles.SetupHost();
    for (LobbyScreen* lobby : {static_cast<LobbyScreen*>(&mpHostScreen), static_cast<LobbyScreen*>(&mpJoinScreen)}) {
        SCOPED_TRACE(lobby->name);
        Open(*lobby);
        for (const char* typed : {"", "Jpqgy"}) {
            SCOPED_TRACE(typed);
            QN_UI::TextEdit* entry = lobby->ChatEntry();
            entry->SetText(typed, true);
            ASSERT_TRUE(entry->focused);
            entry->caretOn = true;
            Draw();
            EXPECT_GT(ink(paper.left + 1, paper.top + 1, paper.right - 1, paper.bottom - 1), 0) << "on the line";
            EXPECT_EQ(ink(paper.left - 4, paper.bottom - 1, paper.right + 4, paper.bottom + 12), 0) << "below it";
            EXPECT_EQ(ink(paper.left - 4, paper.top - 12, paper.right + 4, paper.top + 1), 0) << "above it";
            for (std::int32_t x = paper.left; x < paper.right; ++x) {
                ASSERT_TRUE(platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, paper.bottom - 1),
                                                               datakit::kLobbyEntryWhite, kTextureTolerance))
                    << "the line's white at " << x;
            }
        }
        rig_.stack.CloseAll();
    }
}

} // namespace
} // namespace screens
