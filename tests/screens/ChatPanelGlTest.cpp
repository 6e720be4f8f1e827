#include "net/Chat.h"
#include "screens/StaticScreens.h"
#include "shell/input/KeyCodes.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/BattleWindowRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/world/EngineEnvironment.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens {
namespace {

constexpr std::uint32_t kNothing = 0;
// Where below its y a line's lower-case letters lie: clear of the line above's descenders and of its own.
constexpr std::int32_t kLetterTop = 7;
constexpr std::int32_t kLetterBottom = 16;
// The glyphs' edges are filtered; their cores keep the colour within this much a channel.
constexpr std::uint32_t kInkTolerance = 40;

// The colour at the given alpha over the black frame.
std::uint32_t Faded(std::uint32_t colour, std::uint32_t alpha) {
    std::uint32_t faded = 0;
    for (const int shift : {0, 8, 16}) {
        faded |= ((colour >> shift & 0xFF) * alpha / 255) << shift;
    }
    return faded;
}

// The chat panel drawn in the engine's frame over a battle, on the host of a network game.
class ChatPanelGlTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        worldtest::Rig();
        BattleWindowTest::SetUp();
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
        ASSERT_TRUE(QN_Util::DefaultFontLarge);
        machine_.BeHost();
    }
    void TearDown() override {
        rig_.stack.CloseAll();
        chatPanel.Unload();
        QN_Util::DefaultFontLarge.Reset();
        BattleWindowTest::TearDown();
    }
    void Open() {
        rig_.stack.CloseAll();
        rig_.stack.Open(&chatPanel, 0);
        rig_.Pass();
    }
    // A chat line executing when the session clock reads `ms`.
    void Arrives(std::int32_t ms, std::int32_t sender, const char* text) {
        Manager().sessionClock = ms;
        const QN_Util::RefPtr<QN_Net::Chat> chat(new QN_Net::Chat(sender, text, QN_Net::Chat::kEveryone));
        chat->Execute();
    }
    // The brightest pixel of the box, by the sum of its channels.
    static std::uint32_t Brightest(const std::vector<std::uint32_t>& pixels, const QN_Util::BitmapRect& box) {
        std::uint32_t brightest = 0;
        const auto sum = [](std::uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
        for (std::int32_t y = box.top; y < box.bottom; ++y) {
            for (std::int32_t x = box.left; x < box.right; ++x) {
                const std::uint32_t p = enginetest::PixelAt(pixels, x, y);
                brightest = sum(p) > sum(brightest) ? p : brightest;
            }
        }
        return brightest;
    }
    // What the log's rows show at the clock's time: the brightest pixel of each of the six rows.
    std::vector<std::uint32_t> Rows(std::int32_t nowMs) {
        Manager().sessionClock = nowMs;
        const std::vector<std::uint32_t> pixels = test::DrawWindowFrame(rig_.stack);
        std::vector<std::uint32_t> rows;
        for (std::int32_t row = 0; row < 6; ++row) {
            const std::int32_t y = ChatPanel::kLogTop + row * ChatPanel::kLogStep;
            rows.push_back(
                Brightest(pixels, {ChatPanel::kLogX, y + kLetterTop, ChatPanel::kLogX + 300, y + kLetterBottom}));
        }
        return rows;
    }
    static void ExpectRows(const std::vector<std::uint32_t>& rows, const std::vector<std::uint32_t>& wanted) {
        ASSERT_EQ(rows.size(), wanted.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_TRUE(platform::d3d::testing::ColourNear(rows[row], wanted[row], kInkTolerance))
                << "row " << row << ": " << std::hex << rows[row] << ", wanted " << wanted[row];
        }
    }
};

// Each line in its sender's colour (the system's, this player's, the other player's), oldest at the top: a sixth
// pushes the first out and the others move up a row. The other player's text is drawn as it stands.
TEST_F(ChatPanelGlTest, LinesShowInTheirSendersColoursAndASixthPushesTheFirstOut) {
    Open();
    Arrives(5000, -1, "Monty has joined the game.");
    Arrives(5000, 0, "Hello there");
    Arrives(5000, 1, "%s%n%x Hello");
    ExpectRows(Rows(6000), {ChatPanel::kSystemColour, ChatPanel::kLocalColour, ChatPanel::kRemoteColour, kNothing,
                            kNothing, kNothing});
    Arrives(5000, -1, "Paused");
    Arrives(5000, 0, "Ready when you are");
    Arrives(5000, 1, "Go");
    ExpectRows(Rows(6000), {ChatPanel::kLocalColour, ChatPanel::kRemoteColour, ChatPanel::kSystemColour,
                            ChatPanel::kLocalColour, ChatPanel::kRemoteColour, kNothing});
}

// A line shows whole for 15 s, half-faded half a second later and is gone at 16 s while the next keeps its row. A line
// from a slot that no player holds is not shown.
TEST_F(ChatPanelGlTest, LinesFadeDuringTheirSixteenthSecondAndKeepTheirRows) {
    Open();
    Arrives(10000, 0, "Hello there");
    Arrives(11000, 1, "Hello back");
    Arrives(11000, 7, "Who am I");
    ExpectRows(Rows(25000),
               {ChatPanel::kLocalColour, ChatPanel::kRemoteColour, kNothing, kNothing, kNothing, kNothing});
    ExpectRows(Rows(26500), {kNothing, Faded(ChatPanel::kRemoteColour, 127), kNothing, kNothing, kNothing, kNothing});
    ExpectRows(Rows(27000), std::vector<std::uint32_t>(6, kNothing));
}

// Enter shows the entry line at the bottom with what is typed in this player's colour; Escape hides it again.
TEST_F(ChatPanelGlTest, TheOpenEntryShowsAtTheBottom) {
    Open();
    const QN_Util::BitmapRect box = ChatPanel::kOpenBox;
    keyboard_.PressFor(rig_, shell::KeyEnter);
    keyboard_.input.Keyboard()->AppendChar(u'W');
    rig_.Pass();
    keyboard_.input.Keyboard()->ResetStep();
    EXPECT_TRUE(platform::d3d::testing::ColourNear(Brightest(test::DrawWindowFrame(rig_.stack), box),
                                                   ChatPanel::kLocalColour, kInkTolerance));
    keyboard_.PressFor(rig_, shell::KeyEscape);
    EXPECT_EQ(Brightest(test::DrawWindowFrame(rig_.stack), box), kNothing);
}

} // namespace
} // namespace screens
