/*
 * Checks the engine's small services: the pending error, the string and file functions reached
 * through engineInstance, and the path and time helpers. Tests of the function tables derive from
 * a fixture whose SetUp runs EngineInit, because the tables are members of the instance; the
 * error, path and time functions are called without it. The file tests add a folder tree of their
 * own and make its data folder the current one, so that relative names resolve there and
 * outside.txt lies one level above.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/OsServices.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace enginetest {
namespace {

using namespace engine;

TEST(EngineErrorTest, TheFirstErrorStaysUntilItIsFetched) {
    EngineError error{};
    // An error left by earlier code would win over the first ErrorSet below, so this fetch empties
    // the slot.
    ErrorGet(error);
    const EngineError pluginsOwn{7, 42}; // a code private to the plugin with id 7
    ErrorSet(pluginsOwn);
    ErrorSet({kCorePluginId, ErrorEndOfData});
    EXPECT_EQ(ErrorGet(error).code, pluginsOwn.code);
    EXPECT_EQ(error.pluginId, pluginsOwn.pluginId);

    EXPECT_EQ(ErrorGet(error).code, ErrorNone);
    EXPECT_EQ(error.pluginId, 0);

    // The id handed in with a common code is dropped: 9 goes in and 0 comes out, while the private
    // code above kept its 7.
    ErrorSet({9, ErrorOutOfMemory});
    EXPECT_EQ(ErrorGet(error).code, ErrorOutOfMemory);
    EXPECT_EQ(error.pluginId, 0) << "common codes are nobody's";
}

class EngineStringFunctionsTest : public EngineTest {
protected:
    // A fatal failure in SetUp skips the test body, so Str() is not reached without an instance.
    void SetUp() override { ASSERT_TRUE(EngineInit(nullptr, 0)); }
    const EngineStringFunctions& Str() const { return engineInstance->stringFuncs; }
};

TEST_F(EngineStringFunctionsTest, CompareIgnoringCaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(Str().StrCompareNoCase("Texture", "TEXTURE"), 0);
    EXPECT_LT(Str().StrCompareNoCase("a", "B"), 0);
    EXPECT_GT(Str().StrCompareNoCase("b", "A"), 0);
    // A null argument on either side gives 0, the same answer as equal strings, so 0 alone does
    // not prove that two strings were compared.
    EXPECT_EQ(Str().StrCompareNoCase(nullptr, "x"), 0);
    EXPECT_EQ(Str().StrCompareNoCase("x", nullptr), 0);
    // The two bytes differ by 0x20, just as 'A' and 'a' do; folding by that bit without a range
    // check would make them equal.
    EXPECT_NE(Str().StrCompareNoCase("\xC9", "\xE9"), 0) << "letters above 127 do not fold";
}

TEST_F(EngineStringFunctionsTest, FindingCharactersCountsTheTerminator) {
    const char* text = "a/b/c";
    // The five characters take indexes 0 to 4, so a search for 0 ends at index 5, where strchr
    // would find it too.
    EXPECT_EQ(Str().StrFindChar(text, 0), text + 5);
    EXPECT_EQ(Str().StrFindChar(text, '/'), text + 1);
    EXPECT_EQ(Str().StrFindLastChar(text, '/'), text + 3);
    EXPECT_EQ(Str().StrFindChar(text, 'x'), nullptr);
    EXPECT_EQ(Str().StrFindLastChar(text, 'x'), nullptr);
}

TEST_F(EngineStringFunctionsTest, CaseConversionTouchesAsciiLettersOnly) {
    // Conversion happens in place, hence a writable array; the second call starts from the
    // upper-case result of the first. Z is no hex digit, so the escape ends before it.
    char text[] = "ab1\xE9Z";
    EXPECT_STREQ(Str().StrToUpper(text), "AB1\xE9Z");
    EXPECT_STREQ(Str().StrToLower(text), "ab1\xE9z");
    EXPECT_EQ(Str().StrToUpper(nullptr), nullptr);
}

TEST_F(EngineStringFunctionsTest, WritingIntoABufferNeverPassesItsEnd) {
    // Seven characters and the terminator fit. Each call below builds on what the one before it
    // left in the buffer.
    char buffer[8]; // an overrun would be reported by the address sanitizer

    EXPECT_STREQ(Str().StrCopy(buffer, sizeof buffer, "textures\\long.bmp"), "texture");
    EXPECT_STREQ(Str().StrAppend(buffer, sizeof buffer, "s"), "texture");
    EXPECT_STREQ(Str().StrCopy(buffer, sizeof buffer, "tex"), "tex");
    // "tex" and "tures" make eight characters, so the last one is cut.
    EXPECT_STREQ(Str().StrAppend(buffer, sizeof buffer, "tures"), "texture");
    EXPECT_STREQ(Str().StrCopyN(buffer, sizeof buffer, "abcdef", 2), "ab");
    // Here the count is the limit: three characters of the source are taken. In the next call the
    // count is 9, but two characters of room remain, so "fg" is added.
    EXPECT_STREQ(Str().StrAppendN(buffer, sizeof buffer, "cdefghij", 3), "abcde");
    EXPECT_STREQ(Str().StrAppendN(buffer, sizeof buffer, "fghij", 9), "abcdefg");

    // "frame1234" has nine characters; snprintf would return 9, this returns the 7 that fit.
    EXPECT_EQ(Str().StrPrintf(buffer, sizeof buffer, "%s%d", "frame", 1234), 7) << "what was stored";
    EXPECT_STREQ(buffer, "frame12");
    EXPECT_EQ(Str().StrPrintf(buffer, sizeof buffer, "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
}

TEST_F(EngineStringFunctionsTest, ScanAndTokenizeUseTheCLibrary) {
    int a = 0;
    float b = 0.0f;
    char word[8];
    EXPECT_EQ(Str().StrScan("12 0.5 tree", "%d %f %7s", &a, &b, word), 3);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 0.5f);
    EXPECT_STREQ(word, "tree");

    // Tokenizing writes terminators into the text and remembers its place between calls, so the
    // null calls must follow in this order. The empty field between the two semicolons is skipped:
    // "c" comes right after "b".
    char text[] = "a;b;;c";
    EXPECT_STREQ(Str().StrTokenize(text, ";"), "a");
    EXPECT_STREQ(Str().StrTokenize(nullptr, ";"), "b");
    EXPECT_STREQ(Str().StrTokenize(nullptr, ";"), "c");
    EXPECT_EQ(Str().StrTokenize(nullptr, ";"), nullptr);
    EXPECT_STREQ(Str().StrFindText("models\\tank.dff", "tank"), "tank.dff");
    EXPECT_EQ(Str().StrLength("tank"), 4u);
}

TEST(OsServicesTest, AbsolutePathsStartWithABackslashOrADriveLetter) {
    // A letter and a colon are enough, with no backslash after them; a digit before the colon is
    // not.
    EXPECT_EQ(PathIsAbsolute("c:x"), 1);
    EXPECT_EQ(PathIsAbsolute("Z:\\textures"), 1);
    EXPECT_EQ(PathIsAbsolute("\\textures\\a.bmp"), 1);
    EXPECT_EQ(PathIsAbsolute("textures\\a.bmp"), 0);
    EXPECT_EQ(PathIsAbsolute("1:x"), 0);
    EXPECT_EQ(PathIsAbsolute(""), 0);
}

TEST(OsServicesTest, TimeTextNeedsRoomForItsTwentyFiveCharactersAndMore) {
    char buffer[27];
    ASSERT_EQ(OsGetTimeText(buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::strlen(buffer), 25u);
    EXPECT_EQ(buffer[24], '\n');
    // The text and its terminator would fit into 26 bytes, yet that size is refused; 27 is the
    // smallest one accepted here.
    EXPECT_EQ(OsGetTimeText(buffer, 26), nullptr);
}

class EngineFileFunctionsTest : public EngineStringFunctionsTest {
protected:
    const EngineFileFunctions& Files() const { return engineInstance->fileFuncs; }

    // Returns a value so that it can initialise written_, which places the writing between the
    // creation of the folder and the change into it.
    bool WriteFiles() const {
        fixture_.WriteFile("outside.txt", "not for data");
        fixture_.WriteFile("data/folder/x", "");
        return true;
    }

    // Declaration order matters: the files must exist before inside_ enters data, and destruction
    // in reverse leaves that folder before fixture_ goes.
    testsupport::FixtureFolder fixture_;
    bool written_ = WriteFiles();
    testsupport::ScopedCurrentFolder inside_{fixture_.PathOf("data")};
};

TEST_F(EngineFileFunctionsTest, OnlyARegularFileExists) {
    fixture_.WriteFile("data/textures/grass.bmp", "BM");
    EXPECT_EQ(Files().FileExists("TEXTURES\\Grass.bmp"), 1);
    EXPECT_EQ(Files().FileExists("folder"), 0);
    EXPECT_EQ(Files().FileExists("missing.bmp"), 0);
}

TEST_F(EngineFileFunctionsTest, NamesAreWindowsNamesThatStayInsideTheFolder) {
    fixture_.WriteFile("data/Models/Tank.DFF", "chunks");
    std::FILE* file = Files().FileOpen("models\\tank.dff", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[8] = {};
    // Eight bytes are asked for and six exist, so the read runs into the end and sets the end mark
    // checked next. The zeroed array terminates the text.
    EXPECT_EQ(Files().FileRead(bytes, 1, sizeof bytes, file), 6u);
    EXPECT_NE(Files().FileAtEnd(file), 0);
    EXPECT_STREQ(bytes, "chunks");
    EXPECT_EQ(Files().FileClose(file), 0);

    // WriteFiles created this file, so the null means a refusal and not a missing file.
    EXPECT_EQ(Files().FileOpen("..\\outside.txt", "rb"), nullptr);
    EXPECT_EQ(Files().FileOpen((fixture_.Path() + "/outside.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(Files().FileExists("..\\outside.txt"), 0);
}

} // namespace
} // namespace enginetest
