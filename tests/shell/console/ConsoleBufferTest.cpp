/*
 * Drives a ConsoleBuffer through its free functions and reads the result back as rows of text,
 * cursor position and fields. Characters enter by two ways: ConsolePutString and ConsolePutChar
 * write them directly, while ConsoleKeyInput acts as the keyboard, hands back a finished line on a
 * carriage return and handles the history keys. The fixture keeps the cursor on the last row, so a
 * line break there scrolls everything up by one, and the expected row numbers follow from counting
 * those breaks.
 */
#include "shell/console/ConsoleBuffer.h"
#include "shell/console/ConsoleCommands.h"
#include "tests/shell/console/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

using testing::Rows;

// A console as the game makes it: 80 by 16, the cursor on the last row, completing the game's command names.
class ConsoleBufferTest : public testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        console_ = ConsoleCreate(80, 16, nullptr, nullptr);
        ASSERT_NE(console_, nullptr);
        console_->row = 15;
        // The command table ends at the entry without a handler, and the list of names at a null
        // pointer. The list is filled completely before its address is handed over, since a later
        // push_back could move the array.
        for (const ConsoleCommand* command = ConsoleCommandTable; command->handler != nullptr; ++command) {
            names_.push_back(command->name);
        }
        names_.push_back(nullptr);
        ConsoleSetCompletionNames(console_, names_.data());
    }
    // gtest calls this even when an assertion in SetUp failed; ConsoleDestroy accepts the null
    // pointer that would then be left. The console goes before the engine it was made on.
    void TearDown() override {
        ConsoleDestroy(console_);
        HeadlessEngine::TearDown();
    }

    std::string Row(std::int32_t row) { return Rows(*console_)[static_cast<std::size_t>(row)]; }
    // Drops what ConsoleKeyInput returns, so a test that needs the finished line has to send its
    // carriage return itself.
    void Type(const std::string& text) {
        for (const char c : text) {
            ConsoleKeyInput(console_, c);
        }
    }

    ConsoleBuffer* console_ = nullptr;
    std::vector<const char*> names_;
};

TEST_F(ConsoleBufferTest, ACreatedConsoleIsEmptyWithTheCursorAtTheTop) {
    ConsoleBuffer* fresh = ConsoleCreate(10, 3, nullptr, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->column, 0);
    EXPECT_EQ(fresh->row, 0);
    EXPECT_EQ(fresh->cursorBlinkFrames, 10);
    EXPECT_EQ(fresh->renderCallback, ConsoleDefaultRender);
    EXPECT_EQ(fresh->historyCapacity, 0);
    // A character cell is 8 by 14 pixels: 10 columns make 80 and 3 rows make 42.
    EXPECT_EQ(ConsoleGetPixelSize(fresh).width, 80);
    EXPECT_EQ(ConsoleGetPixelSize(fresh).height, 42);
    ConsoleDestroy(fresh);
    ConsoleDestroy(nullptr);
}

TEST_F(ConsoleBufferTest, The81stCharacterWrapsToANewRowAndScrolls) {
    ConsolePutString(console_, "top\n");
    const std::string line(81, 'x');
    ConsolePutString(console_, line.c_str());
    // "top" starts on row 15 and moves up twice, once for its own line break and once when the
    // 81st character wraps.
    EXPECT_EQ(Row(13), "top");
    EXPECT_EQ(Row(14), std::string(80, 'x'));
    EXPECT_EQ(Row(15), "x");
    EXPECT_EQ(console_->column, 1);
    EXPECT_EQ(console_->row, 15);
}

TEST_F(ConsoleBufferTest, ALineBreakOnTheLastRowScrollsEveryRowAndLosesTheTop) {
    for (int i = 0; i < 16; ++i) {
        ConsolePutString(console_, ("line " + std::to_string(i) + "\n").c_str());
    }
    EXPECT_EQ(Row(0), "line 1");
    EXPECT_EQ(Row(14), "line 15");
    EXPECT_EQ(Row(15), "");
    EXPECT_EQ(console_->row, 15);
    EXPECT_EQ(console_->column, 0);
}

TEST_F(ConsoleBufferTest, CharacterRulesMoveTheCursorAsTheyShould) {
    struct Case {
        std::string typed;
        std::string row;
        std::int32_t column;
    };
    // Completion works on the word after the last space. A space written by a backspace counts as
    // text, so "ab\b" reads back as "a ", but an empty cell ends the row's text: with the zero in
    // the middle the row reads "a" although the cursor is at 3. That string needs its length
    // given, or it would end at the zero.
    const std::vector<Case> cases = {
        {"\b", " ", 0},                                // backspace at column 0 blanks it and stays
        {"ab\b", "a ", 1},                             // backspace blanks the cell it moves back to
        {"\t", "", 8},                                 // Tab at column 0 goes to the tab stop
        {std::string("a\0b", 3), std::string("a"), 3}, // a key without a character leaves an empty cell
        {"a\x7f", "a", 1},                             // 127 is ignored
        {"he\t", "help", 4},
        {"save_\t", "save_scen", 9},
        {"zz\t", "zz", 2},
        {"fps he\t", "fps help", 8},
        {"fps \t", "fps help", 8}, // an empty word takes the first name
        {"x fps\t", "x fps", 5},
        {std::string(76, 'x') + "\t", std::string(76, 'x'), 76}, // a word no name begins with stays
    };
    for (const Case& c : cases) {
        ConsoleClear(console_);
        // ConsoleClear puts the cursor on the top row, so it is moved back to the last one for
        // each case.
        console_->row = 15;
        for (const char character : c.typed) {
            // Sent one at a time because ConsolePutString takes a C string and would stop at the
            // zero character.
            ConsolePutChar(console_, character);
        }
        EXPECT_EQ(Row(15), c.row) << c.typed;
        EXPECT_EQ(console_->column, c.column) << c.typed;
        EXPECT_EQ(console_->row, 15) << c.typed;
    }
}

TEST_F(ConsoleBufferTest, ACompletionStopsAtTheRowsLastCell) {
    ConsoleBuffer* narrow = ConsoleCreate(10, 2, nullptr, nullptr);
    ASSERT_NE(narrow, nullptr);
    ConsoleSetCompletionNames(narrow, names_.data());
    ConsolePutString(narrow, "abc clos\t");
    // The word matches closeconnection, which would need 4 + 15 = 19 cells. Completion fills cells
    // 0 to 8 and leaves the cursor on cell 9, so the row does not wrap.
    EXPECT_EQ(Rows(*narrow)[0], "abc close");
    EXPECT_EQ(narrow->column, 9);
    ConsoleDestroy(narrow);
}

TEST_F(ConsoleBufferTest, TabWithoutNamesGoesToTheTabStop) {
    ConsoleSetCompletionNames(console_, nullptr);
    ConsolePutString(console_, "he\t");
    EXPECT_EQ(console_->column, 8);
    // The next stop after 76 would be 80, which is the width and therefore no column.
    console_->column = 76;
    ConsolePutChar(console_, '\t');
    EXPECT_EQ(console_->column, 0) << "past the last stop: column 0 of the same row";
    EXPECT_EQ(console_->row, 15);
}

TEST_F(ConsoleBufferTest, ACarriageReturnGivesTheCompletedLineEvenWhenEmpty) {
    EXPECT_EQ(ConsoleKeyInput(console_, 'f'), std::nullopt);
    Type("ps on");
    EXPECT_EQ(ConsoleKeyInput(console_, '\r'), std::optional<std::string>("fps on"));
    EXPECT_EQ(ConsoleKeyInput(console_, '\r'), std::optional<std::string>(""));
    // Two carriage returns have each scrolled once, taking the line from row 15 to row 13.
    EXPECT_EQ(Row(13), "fps on");
}

TEST_F(ConsoleBufferTest, HistoryKeysAreDroppedWithoutAHistory) {
    Type("ab");
    EXPECT_EQ(ConsoleKeyInput(console_, static_cast<char>(kConsoleHistoryBack)), std::nullopt);
    EXPECT_EQ(ConsoleKeyInput(console_, static_cast<char>(kConsoleHistoryForward)), std::nullopt);
    // 200 does not fit a signed char, so it is cast as the history keys are; it too is dropped
    // without a trace on the row.
    EXPECT_EQ(ConsoleKeyInput(console_, static_cast<char>(200)), std::nullopt);
    EXPECT_EQ(Row(15), "ab");
    EXPECT_EQ(console_->column, 2);
}

TEST_F(ConsoleBufferTest, AHistoryRecallsEarlierLinesAndRefusesEmptyOnes) {
    ASSERT_TRUE(ConsoleCreateHistory(console_, 3));
    Type("one\r");
    Type("\r"); // an empty line is not kept
    Type("two\r");
    EXPECT_EQ(console_->historyWrite, 2);
    const char back = static_cast<char>(kConsoleHistoryBack);
    const char forward = static_cast<char>(kConsoleHistoryForward);
    ConsoleKeyInput(console_, back);
    EXPECT_EQ(Row(15), "two");
    EXPECT_EQ(console_->column, 3);
    ConsoleKeyInput(console_, back);
    EXPECT_EQ(Row(15), "one");
    ConsoleKeyInput(console_, back); // line 2, empty and stepped back to: refused
    EXPECT_EQ(Row(15), "one");
    EXPECT_EQ(console_->historyBrowse, 0);
    ConsoleKeyInput(console_, forward);
    EXPECT_EQ(Row(15), "two");
    ConsoleKeyInput(console_, forward); // the line being typed next, empty, is accepted going forward
    EXPECT_EQ(Row(15), "");
    EXPECT_EQ(console_->column, 0);
    ConsoleFreeHistory(console_);
    EXPECT_EQ(console_->historyCapacity, 0);
    EXPECT_EQ(console_->history, nullptr);
}

TEST_F(ConsoleBufferTest, PrintingAboveTheInputLineLeavesItAlone) {
    ConsolePutString(console_, "older\n");
    Type("typing");
    ConsolePrintAboveInput(console_, "status one\nstatus two");
    // "older" was on row 14 and rises by two, one row for each status line; the second needs no
    // line break of its own. Cursor and height must come back as they were, or further typing
    // would land in the wrong place.
    EXPECT_EQ(Row(12), "older");
    EXPECT_EQ(Row(13), "status one");
    EXPECT_EQ(Row(14), "status two");
    EXPECT_EQ(Row(15), "typing");
    EXPECT_EQ(console_->row, 15);
    EXPECT_EQ(console_->column, 6);
    EXPECT_EQ(console_->height, 16);
}

TEST_F(ConsoleBufferTest, ScrollingMovesOnlyTheRowsAboveN) {
    ConsoleClear(console_);
    for (int i = 0; i < 4; ++i) {
        ConsolePutString(console_, std::string("r").append(std::to_string(i)).append("\n").c_str());
    }
    // The argument counts the rows that take part: rows 1 and 2 move to 0 and 1, row 2 is emptied,
    // and row 3 stays.
    ConsoleScroll(console_, 3);
    EXPECT_EQ(Row(0), "r1");
    EXPECT_EQ(Row(1), "r2");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "r3");
}

} // namespace
} // namespace shell
