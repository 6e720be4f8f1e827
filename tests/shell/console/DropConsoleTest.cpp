/*
 * Tests a drop-down console of 40 columns by 16 rows by typing into it and reading back its cells,
 * cursor, command table and slide offset. The fixture starts the headless engine, creates a hidden
 * console and destroys it again before the engine stops. Keys go in through DropConsoleUpdate, one
 * character per call; row 15 is the input line and row 14 the newest finished line. Commands
 * report through a file-wide list, renders through a counter in the fixture.
 */
#include "shell/console/DropConsole.h"
#include "shell/base/SharedState.h"
#include "tests/shell/console/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

using testing::Rows;
using Lines = std::vector<std::string>;

std::vector<std::string> received;
void Record(const char* argument) {
    received.push_back(argument != nullptr ? argument : "(none)");
}

struct Renders {
    int count = 0;
};
void CountRender(DropConsole*, void* data) {
    ++static_cast<Renders*>(data)->count;
}

class DropConsoleTest : public testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        console_ = DropConsoleCreate(40, 16, nullptr, nullptr, CountRender, &renders_);
        ASSERT_NE(console_, nullptr);
        // The list is shared by the tests of this process, so entries of an earlier test would
        // show up here without the clear.
        received.clear();
    }
    void TearDown() override {
        DropConsoleDestroy(console_);
        HeadlessEngine::TearDown();
    }

    std::string Row(std::int32_t row) { return Rows(*console_)[static_cast<std::size_t>(row)]; }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < console_->commandCount; ++i) {
            names.emplace_back(console_->commands[i].name);
        }
        // The table ends with an entry whose handler is null, one past commandCount; adding and
        // removing must both keep it.
        EXPECT_EQ(console_->commands[console_->commandCount].handler, nullptr);
        return names;
    }
    // Returns only what the last character's update gave, so a completed line is seen when the
    // text ends in a carriage return. The cast keeps a signed char from becoming a negative key
    // code.
    std::optional<std::string> Type(const std::string& text) {
        std::optional<std::string> line;
        for (const char c : text) {
            line = DropConsoleUpdate(console_, static_cast<unsigned char>(c), false);
        }
        return line;
    }

    Renders renders_;
    DropConsole* console_ = nullptr;
};

TEST_F(DropConsoleTest, ANewConsoleIsHiddenAboveTheScreenWithHelpAndQuit) {
    EXPECT_EQ(DropConsoleGetMode(console_), DropConsoleHidden);
    EXPECT_EQ(console_->slideOffset, -224);
    EXPECT_EQ(console_->row, 15);
    EXPECT_EQ(console_->column, 0);
    EXPECT_EQ(Names(), (Lines{"help", "quit"}));
    EXPECT_EQ(DropConsoleGetPixelSize(console_).width, 320);
    EXPECT_EQ(DropConsoleGetPixelSize(console_).height, 224);
}

TEST_F(DropConsoleTest, CommandsAreAddedAtTheEndAndRemovedByTheLast) {
    EXPECT_FALSE(DropConsoleAddCommand(console_, nullptr, Record));
    EXPECT_FALSE(DropConsoleAddCommand(console_, "x", nullptr));
    EXPECT_FALSE(DropConsoleAddCommand(nullptr, "x", Record));
    std::string name = "echo";
    ASSERT_TRUE(DropConsoleAddCommand(console_, name.c_str(), Record));
    name = "changed"; // the console keeps a copy
    EXPECT_EQ(Names(), (Lines{"help", "quit", "echo"}));
    // The last entry moves into the gap: help, quit, echo becomes echo, quit, so removal does not
    // keep the order of the commands.
    EXPECT_TRUE(DropConsoleRemoveCommand(console_, "help"));
    EXPECT_EQ(Names(), (Lines{"echo", "quit"}));
    EXPECT_FALSE(DropConsoleRemoveCommand(console_, "Echo"));
    EXPECT_TRUE(DropConsoleRemoveCommand(console_, "echo"));
    EXPECT_EQ(Names(), Lines{"quit"});
}

TEST_F(DropConsoleTest, CompletedLinesRunThroughItsOwnTableAndJoinAHistoryMadeOnDemand) {
    ASSERT_TRUE(DropConsoleAddCommand(console_, "echo", Record));
    EXPECT_EQ(Type("echo hidden\r"), std::nullopt) << "a hidden console takes no keys";
    DropConsoleSetMode(console_, DropConsoleShown);
    EXPECT_EQ(Type("echo  two words\r"), "echo  two words");
    // One space separates the name from its argument; the second space typed belongs to the
    // argument.
    EXPECT_EQ(received, Lines{" two words"});
    EXPECT_EQ(console_->historyCapacity, 8);
    EXPECT_EQ(Type("nope\r"), "nope");
    EXPECT_EQ(Row(15), "");
    EXPECT_EQ(Row(14), "Unknown: <nope>");
    EXPECT_EQ(ExecutingConsole, nullptr);
}

TEST_F(DropConsoleTest, StepsBackAcceptTheEmptyLineAtTheWriteEnd) {
    // With three slots, help lies in slot 0, quit in slot 1, and the write end is the empty slot
    // 2. Going back visits 1, then 0, then wraps to 2; one step forward from there wraps to 0
    // again.
    ASSERT_TRUE(DropConsoleCreateHistory(console_, 3));
    DropConsoleSetMode(console_, DropConsoleShown);
    Type("help\r");
    Type("quit\r");
    AppRecord.quitRequested = 0;
    DropConsoleHistoryBack(console_);
    EXPECT_EQ(Row(15), "quit");
    DropConsoleHistoryBack(console_);
    EXPECT_EQ(Row(15), "help");
    DropConsoleUpdate(console_, kConsoleHistoryBack, false);
    EXPECT_EQ(Row(15), "");
    EXPECT_EQ(console_->historyBrowse, 2);
    DropConsoleHistoryForward(console_);
    EXPECT_EQ(Row(15), "help");
}

TEST_F(DropConsoleTest, TheKeyStateWasIgnoredWhenNotTakingKeys) {
    DropConsoleSetMode(console_, DropConsoleShownIdle);
    EXPECT_EQ(Type("abc"), std::nullopt);
    EXPECT_EQ(Row(15), "");
}

TEST_F(DropConsoleTest, HelpListsItsOwnCommandsAndQuitEndsTheProgram) {
    DropConsoleSetMode(console_, DropConsoleShown);
    Type("help\r");
    // Each name is padded to eight columns, hence the trailing spaces as well.
    EXPECT_EQ(Row(14), "help    quit    ");
    AppRecord.quitRequested = 0;
    Type("quit\r");
    EXPECT_EQ(AppRecord.quitRequested, 1);
    AppRecord.quitRequested = 0;
}

TEST_F(DropConsoleTest, RowsAboveTheScrollTopNeverMove) {
    EXPECT_FALSE(DropConsoleSetScrollTop(console_, 15));
    EXPECT_FALSE(DropConsoleSetScrollTop(console_, -1));
    ASSERT_TRUE(DropConsolePrintAtRowStart(console_, "title", 0));
    ASSERT_TRUE(DropConsolePrintAt(console_, "rule", 2, 1));
    EXPECT_FALSE(DropConsolePrintAt(console_, "x", 0, 16));
    ASSERT_TRUE(DropConsoleSetScrollTop(console_, 2));
    EXPECT_EQ(DropConsoleGetScrollTop(console_), 2);
    // Rows 2 to 14 hold 13 finished lines and row 15 the cursor, so of 30 lines the numbers 17 to
    // 29 remain.
    for (int i = 0; i < 30; ++i) {
        DropConsolePrintf(console_, "line %d\n", i);
    }
    EXPECT_EQ(Row(0), "title");
    // Row 1 starts at cell 40. Text placed at column 2 leaves the two cells before it zero, so the
    // raw cells are compared with an explicit length.
    EXPECT_EQ(std::string(console_->cells + 40, 6), std::string("\0\0rule", 6));
    EXPECT_EQ(Row(2), "line 17");
    EXPECT_EQ(Row(14), "line 29");
    DropConsolePrintStatus(console_, "status");
    EXPECT_EQ(Row(0), "title");
    EXPECT_EQ(Row(2), "line 18");
    EXPECT_EQ(Row(14), "status");
    EXPECT_EQ(console_->row, 15);
}

TEST_F(DropConsoleTest, TheCursorRowIsRaisedToTheScrollTop) {
    console_->row = 0;
    ASSERT_TRUE(DropConsoleSetScrollTop(console_, 3));
    EXPECT_EQ(console_->row, 3);
    console_->row = 1;
    // A row set by hand above the scroll top is corrected by the next update, even one without a
    // key.
    DropConsoleUpdate(console_, kDropConsoleNoKey, false);
    EXPECT_EQ(console_->row, 3);
}

TEST_F(DropConsoleTest, TabFallsBackToTheTabStop) {
    DropConsoleSetMode(console_, DropConsoleShown);
    // The command table completes qu to quit. With zz behind it nothing matches, so that tab moves
    // the cursor from column 7 to the stop at 8.
    Type("qu\t");
    EXPECT_EQ(Row(15), "quit");
    Type(" zz\t");
    EXPECT_EQ(Row(15), "quit zz");
    EXPECT_EQ(console_->column, 8);
    DropConsoleClearRow(console_, 15);
    console_->column = 0;
    Type("\t");
    EXPECT_EQ(console_->column, 8);
}

TEST_F(DropConsoleTest, ClearingToTheEndOfARowKeepsWhatLiesBeforeTheCursor) {
    DropConsolePutString(console_, "abcdef");
    console_->column = 2;
    DropConsoleClearToEndOfRow(console_, 15);
    EXPECT_EQ(Row(15), "ab");
    DropConsoleClear(console_);
    EXPECT_EQ(console_->row, 15);
    EXPECT_EQ(console_->column, 0);
}

TEST_F(DropConsoleTest, ItSlidesDownInNineFramesAndUpInEight) {
    DropConsoleSetMode(console_, DropConsoleShown);
    std::vector<std::int32_t> offsets;
    // Downwards the offset halves, with -7 going to -4, and a last step takes -1 to 0. Upwards the
    // distance to -224 halves, rounded towards the hidden end: -217 goes to -221. The loops end
    // only if the console keeps moving until it arrives.
    while (console_->slideOffset < 0) {
        DropConsoleUpdate(console_, kDropConsoleNoKey, true);
        offsets.push_back(console_->slideOffset);
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{-112, -56, -28, -14, -7, -4, -2, -1, 0}));
    EXPECT_EQ(renders_.count, 9);
    DropConsoleSetMode(console_, DropConsoleHidden);
    offsets.clear();
    while (console_->slideOffset > -224) {
        DropConsoleUpdate(console_, kDropConsoleNoKey, true);
        offsets.push_back(console_->slideOffset);
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{-112, -168, -196, -210, -217, -221, -223, -224}));
    EXPECT_EQ(renders_.count, 16) << "fully hidden, it is not drawn";
    DropConsoleUpdate(console_, kDropConsoleNoKey, true);
    EXPECT_EQ(renders_.count, 16);
}

TEST_F(DropConsoleTest, GivenColoursBecomeTheDefaultsAndPrintfIsBounded) {
    const engine::Rgba green{0, 255, 0, 255};
    DropConsole* other = DropConsoleCreate(200, 2, &green, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->renderCallback, DropConsoleDefaultRender);
    const std::string text(300, 'x');
    // The row is 200 cells wide, so the cut at 127 comes from the formatting bound and not from
    // the row's end.
    DropConsolePrintf(other, "%s", text.c_str());
    EXPECT_EQ(ConsoleRowText(*other, 1), std::string(127, 'x'));
    DropConsoleDestroy(other);
    DropConsoleDestroy(nullptr);
}

} // namespace
} // namespace shell
