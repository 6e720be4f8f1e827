#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "screens/StaticScreens.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screens {
namespace {

// The message panel over a battle whose queue a test fills, with the options record its toggle flips.
class GameMessagePanelTest : public testing::Test {
protected:
    void SetUp() override { battle::scenario_instance = &battle_; }
    void TearDown() override {
        rig_.stack.CloseAll();
        gameMessagePanel.Unload();
        battle::scenario_instance = nullptr;
    }

    void Queue(int first, int last) {
        for (int n = first; n <= last; ++n) {
            ASSERT_TRUE(
                battle_.messages.PostText(QN_Util::String(("message " + std::to_string(n)).c_str()), battle::kNone, 0));
        }
    }
    static std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const QN_Util::String& text : gameMessagePanel.messages) {
            texts.emplace_back(text.ToChars());
        }
        return texts;
    }
    static std::vector<std::string> Texts(int first, int last) {
        std::vector<std::string> texts;
        for (int n = first; n <= last; ++n) {
            texts.push_back("message " + std::to_string(n));
        }
        return texts;
    }

    battle::scenario battle_;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_ = new QN_AI::AIOptionsC();
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    test::ScreenRig rig_;
};

// Eight messages queued in one step: the panel takes them all from the battle and keeps the last six.
TEST_F(GameMessagePanelTest, EightMessagesInOneStepShowTheLastSix) {
    rig_.stack.Open(&gameMessagePanel, 0);
    Queue(1, 8);
    rig_.Pass();
    EXPECT_EQ(Shown(), Texts(3, 8));
    QN_Util::String left;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    EXPECT_FALSE(battle_.messages.PeekMessage(left, group, importance)) << "the queue is read empty";
}

// Toggled off, the panel keeps what it showed and leaves the battle's new messages queued; toggled on again it
// takes them at its next update, cut to six again. The options' switch follows each toggle.
TEST_F(GameMessagePanelTest, ToggledOffAndOnItKeepsItsMessagesAndCatchesUp) {
    options_->showMessagePanel = true;
    rig_.stack.Open(&gameMessagePanel, 0);
    Queue(1, 3);
    rig_.Pass();
    gameMessagePanel.Toggle();
    rig_.Pass();
    EXPECT_FALSE(options_->showMessagePanel);
    EXPECT_FALSE(test::ScreenRig::IsOpen(gameMessagePanel));
    Queue(4, 8);
    rig_.Passes(3);
    EXPECT_EQ(Shown(), Texts(1, 3)) << "nothing is read while it is closed";
    gameMessagePanel.Toggle();
    EXPECT_TRUE(options_->showMessagePanel);
    EXPECT_TRUE(test::ScreenRig::IsOpen(gameMessagePanel));
    rig_.Pass();
    EXPECT_EQ(Shown(), Texts(3, 8));
}

// A click on the window goes on to the battle view below; the battle screen's unload empties the list.
TEST_F(GameMessagePanelTest, AClickPassesThroughAndUnloadEmptiesTheList) {
    rig_.stack.Open(&gameMessagePanel, 0);
    Queue(1, 2);
    rig_.Pass();
    rig_.MoveTo(800, 560);
    EXPECT_FALSE(gameMessagePanel.HandleMouse(test::ScreenRig::kStep));
    gameMessagePanel.Unload();
    EXPECT_TRUE(gameMessagePanel.messages.empty());
}

// Each message starts on the row below the last line of the one before (a wrapped one takes two rows, never more),
// so no line is drawn over another; when the lines outgrow the window's six rows the oldest messages give way.
TEST_F(GameMessagePanelTest, MessagesMoveDownByTheLinesTheyDraw) {
    using Placed = GameMessagePanel::PlacedMessage;
    struct Case {
        const char* what;
        std::vector<std::int32_t> lines;
        std::vector<Placed> placed;
    };
    for (const Case& c : {
             Case{"six single lines",
                  {1, 1, 1, 1, 1, 1},
                  {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}}},
             Case{"a wrapped one in the middle", {1, 2, 1}, {{0, 0, 1}, {1, 1, 2}, {2, 3, 1}}},
             Case{"three lines are cut to two", {3, 1}, {{0, 0, 2}, {1, 2, 1}}},
             Case{"the oldest give way", {1, 2, 1, 2, 1, 1}, {{2, 0, 1}, {3, 1, 2}, {4, 3, 1}, {5, 4, 1}}},
             Case{"none", {}, {}},
         }) {
        const std::deque<Placed> placed = GameMessagePanel::PlaceMessages(c.lines);
        ASSERT_EQ(placed.size(), c.placed.size()) << c.what;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].index, c.placed[i].index) << c.what << " " << i;
            EXPECT_EQ(placed[i].row, c.placed[i].row) << c.what << " " << i;
            EXPECT_EQ(placed[i].lines, c.placed[i].lines) << c.what << " " << i;
        }
    }
    EXPECT_LE(GameMessagePanel::kTextTop + GameMessagePanel::kRows * GameMessagePanel::kLineStep,
              GameMessagePanel::kWindowRect.bottom)
        << "the last row lies inside the window";
}

} // namespace
} // namespace screens
