#include "tests/e2e/ScriptedBattle.h"

#include <string>

namespace e2e {
namespace {

// The battle's chat, its steps counted from the battle screen's opening: Enter opens the entry line, the typed text
// shows in it, P held meanwhile does not pause, and the second Enter sends the line, which the log at the top left
// shows in this player's orange.
constexpr const char* kChatWalk = R"(when ScreenState is 13, after 250 steps: capture before.png
when ScreenState is 13, after 252 steps: keydown Return
when ScreenState is 13, after 254 steps: keyup Return
when ScreenState is 13, after 256 steps: type Hello there
when ScreenState is 13, after 258 steps: keydown P
when ScreenState is 13, after 260 steps: keyup P
when ScreenState is 13, after 264 steps: capture typing.png
when ScreenState is 13, after 266 steps: keydown Return
when ScreenState is 13, after 268 steps: keyup Return
when ScreenState is 13, after 280 steps: capture sent.png
when ScreenState is 13, after 290 steps: close
)";

// The entry line's place by the letters' middle rows.
constexpr int kEntryTop = 600;
constexpr int kEntryBottom = 620;

int OrangeInk(const Pixels& pixels, int top, int bottom) {
    return ChatInk(pixels, kOwnChatColour, top, bottom);
}

using ChatTest = ScriptedBattleTest;

TEST_F(ChatTest, AChatLineTypedInTheBattleShowsInTheLogAndTheKeysStayWithIt) {
    const std::string log = PlayScript(std::string(kIntoDeployment) + kChatWalk);
    const Pixels typing = Captured("typing.png");
    ASSERT_FALSE(typing.empty()) << Tail(log);
    EXPECT_GT(OrangeInk(typing, kEntryTop, kEntryBottom), 20) << "the entry line with the text";
    EXPECT_EQ(OrangeInk(typing, kChatFirstLineTop, kChatFirstLineBottom), 0) << "nothing sent yet";
    const Pixels sent = Captured("sent.png");
    EXPECT_GT(OrangeInk(sent, kChatFirstLineTop, kChatFirstLineBottom), 20) << "the line in the log";
    EXPECT_EQ(OrangeInk(sent, kEntryTop, kEntryBottom), 0) << "the entry line closed";
    // "PAUSED" would add a hundred black pixels and more to what the camera saw before.
    EXPECT_LE(PixelsNear(sent, kBlack, 400, 270, 624, 330),
              PixelsNear(Captured("before.png"), kBlack, 400, 270, 624, 330) + 20)
        << "P went to the chat, not the pause";
}

} // namespace
} // namespace e2e
