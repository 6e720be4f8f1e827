/*
 * Pins down String as a value of 16-bit characters: its conversions to and from code page 1252 and
 * numbers, its searches and edits, its file name parts and its copies. Most expectations are 8-bit
 * literals that pass through the same conversion, so a fault there shows up in many tests at once.
 * Edits out of range leave the text as it was, while reads out of range give an empty text or a
 * count of 0.
 */
#include "util/String.h"

#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace QN_Util {
namespace {

TEST(StringTest, EightBitTextIsCodePage1252BothWays) {
    // Byte 0x80 is the euro sign in code page 1252, so it must become U+20AC and return as the
    // same byte. The A is spelled \x41 because a hex escape swallows every hex digit after it, and
    // \x80A would be one escape.
    const String text("\x80\x41");
    EXPECT_EQ(text.Text(), u"\u20ACA");
    EXPECT_STREQ(text.ToChars(), "\x80\x41");
    EXPECT_EQ(String("Sainte-M\xE8re").Text(), u"Sainte-M\u00E8re");
    // A character that code page 1252 lacks comes out as a question mark, so the way to 8-bit text
    // can lose information.
    EXPECT_STREQ(String(u"Caf\u00E9 \u4E2D").ToChars(), "Caf\xE9 ?");
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).IsEmpty());
    // The 8-bit constructor stops at the first zero byte, leaving two of the five characters.
    EXPECT_EQ(String("ab\0cd").Length(), 2);
}

TEST(StringTest, SingleCharacters) {
    // A signed byte above 127 is a code page 1252 character, as in 8-bit text, not a sign-extended value.
    EXPECT_EQ(String::FromChar('\x80').Text(), u"\u20AC");
    EXPECT_EQ(String::FromChar('\xE9').Text(), u"\u00E9");
    EXPECT_EQ(String::FromChar('A').Text(), u"A");
    // FromUChar takes the number as the character's 16-bit value without the code page: 0x80 stays
    // U+0080, where FromChar gives the euro sign.
    EXPECT_EQ(String::FromUChar(0x80).Text(), u"\u0080");
    EXPECT_EQ(String::FromWChar(u'\u4E2D').Text(), u"\u4E2D");
    // A zero character is still a character here: the length is 1, not 0.
    EXPECT_EQ(String::FromChar('\0').Length(), 1);
}

TEST(StringTest, NumbersToText) {
    // The smallest integer has no positive counterpart in its type, so code that negates it before
    // writing digits would overflow.
    EXPECT_EQ(String::FromInt(INT_MIN), "-2147483648");
    EXPECT_EQ(String::FromInt(0), "0");
    EXPECT_EQ(String::FromUInt(4294967295u), "4294967295");
    EXPECT_EQ(String::FromLong(-42), "-42");
    EXPECT_EQ(String::FromULong(42), "42");
    EXPECT_EQ(String::FromInt64(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(String::FromUInt64(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // The second argument counts significant digits, not decimals: 0.0001234 with 2 gives 0.00012.
    // Trailing zeros are dropped, a large exponent such as 1e20 with 10 digits switches to
    // exponent form, and 0 digits acts as 1.
    EXPECT_EQ(String::FromDouble(0.1, 10), "0.1");
    EXPECT_EQ(String::FromDouble(2.5, 3), "2.5");
    EXPECT_EQ(String::FromDouble(1200.0, 10), "1200");
    EXPECT_EQ(String::FromDouble(-2.25, 10), "-2.25");
    EXPECT_EQ(String::FromDouble(1e20, 10), "1e+20");
    EXPECT_EQ(String::FromDouble(0.0001234, 2), "0.00012");
    EXPECT_EQ(String::FromDouble(3.14159, 0), "3");
}

TEST(StringTest, TextToNumbersAsScanfReadsThem) {
    struct Case {
        const char* text;
        std::int32_t integer;
        float real;
    };
    // Reading skips leading white space and stops at the first character that does not fit, so "
    // -3e2" is -3 as an integer but -300 as a float. A sign parted from its digits gives 0, and
    // integers out of range stop at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"  42abc", 42, 42.0f},
        {"abc", 0, 0.0f},
        {"-17", -17, -17.0f},
        {"+5", 5, 5.0f},
        {"- 5", 0, 0.0f},
        {"2.5>", 2, 2.5f},
        {"\t\n 7", 7, 7.0f},
        {" -3e2", -3, -300.0f},
        {"1,5", 1, 1.0f},
        {"", 0, 0.0f},
        {"99999999999", INT_MAX, 99999999999.0f},
        {"-99999999999", INT_MIN, -99999999999.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).ToInt(), c.integer) << c.text;
        EXPECT_FLOAT_EQ(String(c.text).ToFloat(), c.real) << c.text;
    }
}

TEST(StringTest, MidEraseAndInsertOutOfRangeChangeNothing) {
    const String text("abcdef");
    EXPECT_EQ(text.Mid(2, 3), "cde");
    // Mid gives all or nothing: 4 + 3 is past the six characters, so the result is empty and not
    // "ef".
    EXPECT_EQ(text.Mid(4, 3), "");
    EXPECT_EQ(text.Mid(0, 0), "");
    EXPECT_EQ(text.Mid(-1, 2), "");
    EXPECT_EQ(text.Mid(0, 6), "abcdef");
    // All five units are held, or Mid(0, 5) would be out of range; the result still equals "ab",
    // ending at the embedded zero.
    EXPECT_EQ(String(std::u16string(u"ab\0cd", 5)).Mid(0, 5), "ab");

    struct EditCase {
        int index;
        int count;
        const char* result;
    };
    // Erase follows the same rule: at index 4 a count of 3 passes the end, so not even "ef" goes.
    for (const EditCase& c : {EditCase{4, 3, "abcdef"}, EditCase{1, 2, "adef"}, EditCase{0, 6, ""},
                              EditCase{-1, 1, "abcdef"}, EditCase{2, -1, "abcdef"}}) {
        String erased = text;
        erased.Erase(c.index, c.count);
        EXPECT_EQ(erased, c.result) << c.index << "," << c.count;
    }
    // An index equal to the length, 6, is valid and appends; 7 and -1 change nothing.
    for (const auto& [index, result] : {std::pair{6, "abcdefXY"}, std::pair{7, "abcdef"}, std::pair{0, "XYabcdef"},
                                        std::pair{3, "abcXYdef"}, std::pair{-1, "abcdef"}}) {
        String inserted = text;
        inserted.Insert("XY", index);
        EXPECT_EQ(inserted, result) << index;
    }
}

TEST(StringTest, FindFirstWithCaseAndLastWithout) {
    int position = -1;
    // The last argument sets both case and direction: true matches case and finds the first place,
    // false ignores case and finds the last. In "abcab" that is 0 against 3.
    EXPECT_TRUE(String("abcab").Find(position, "ab", true));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(String("abcab").Find(position, "ab", false));
    EXPECT_EQ(position, 3);
    EXPECT_TRUE(String("ABcaB").Find(position, "ab", false));
    EXPECT_EQ(position, 3);
    // A miss sets the position to 0, overwriting the earlier 3, so only the return value tells it
    // from a match at the start.
    EXPECT_FALSE(String("ABcaB").Find(position, "ab", true));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(String("abc").Find(position, "", true));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(String("abc").Find(position, "", false));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(String("ab").Find(position, "abc", false));
    // Only A-Z are letters to the case-insensitive search.
    EXPECT_FALSE(String("\xC9").Find(position, "\xE9", false));
}

TEST(StringTest, CaseConversionCoversTheLettersOfCodePage1252) {
    EXPECT_EQ(String("Sainte-M\xE8re-\xC9glise").ToUpper(), String("SAINTE-M\xC8RE-\xC9GLISE"));
    EXPECT_EQ(String("SAINTE-M\xC8RE-\xC9GLISE").ToLower(), String("sainte-m\xE8re-\xE9glise"));
    // Most accented pairs lie 0x20 apart, but these do not: 0x9A and 0x8A differ by 0x10, 0xFF and
    // 0x9F by 0x60. One fixed offset would get them wrong.
    EXPECT_EQ(String("\x9A\x9C\x9E\xFF").ToUpper(), String("\x8A\x8C\x8E\x9F"));
    EXPECT_EQ(String("\x8A\x8C\x8E\x9F").ToLower(), String("\x9A\x9C\x9E\xFF"));
    // Sharp s has no capital in the code page. The division and multiplication signs, 0xF7 and
    // 0xD7, lie 0x20 apart like a letter pair but must stay as they are.
    EXPECT_EQ(String("\xDF\xF7\xD7").ToUpper(), String("\xDF\xF7\xD7"));
    EXPECT_EQ(String(u"a\u4E2D").ToUpper(), "A?");
}

TEST(StringTest, FileNameParts) {
    const String path("models\\world\\map.wld");
    EXPECT_EQ(path.GetFileName(), "map.wld");
    EXPECT_EQ(path.GetDirectory(), "models\\world\\");
    EXPECT_EQ(path.StripExtension(), "models\\world\\map");
    EXPECT_EQ(String("a/b/c.txt").GetFileName(), "c.txt");
    EXPECT_EQ(String("folder\\").GetFileName(), "");
    EXPECT_EQ(String("plain").GetFileName(), "plain");
    // Without a separator the directory is the whole text, not an empty one, so it equals the file
    // name.
    EXPECT_EQ(String("plain").GetDirectory(), "plain");
    // The cut falls at the dot even when it belongs to a folder name, and the rest of the path
    // goes with it.
    EXPECT_EQ(String("a.b\\c").StripExtension(), "a");
    EXPECT_EQ(String(".hidden").StripExtension(), "");
    EXPECT_EQ(String("noext").StripExtension(), "noext");

    String part;
    GetFileNamePart(path, part);
    EXPECT_EQ(part, "map.wld");
    GetDirectoryPart(path, part);
    EXPECT_EQ(part, "models\\world\\");
    String same = path;
    // Source and target are one object, so the result must not depend on the target being cleared
    // first.
    StripFileExtension(same, same);
    EXPECT_EQ(same, "models\\world\\map");
}

TEST(StringTest, CopiesAreIndependentValues) {
    String original("tank");
    // Taken before the copy is edited, to show that the edits reach neither the original nor 8-bit
    // text already handed out.
    const char* originalChars = original.ToChars();
    String copy = original;
    copy += "s";
    copy.Insert("The ", 0);
    EXPECT_EQ(original, "tank");
    EXPECT_EQ(copy, "The tanks");
    EXPECT_STREQ(originalChars, "tank");
    EXPECT_NE(copy.ToChars(), originalChars);
    EXPECT_EQ(original + " " + copy, "tank The tanks");
}

TEST(StringTest, EachToCharsMakesANewCopy) {
    const String text("abc");
    const char* first = text.ToChars();
    const char* second = text.ToChars();
    // Compares addresses, not contents: both pointers are live at once, so the second call must
    // not reuse the first one's storage.
    EXPECT_NE(first, second);
    EXPECT_STREQ(second, "abc");
    const char16_t* wide = text.ToWideChars();
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_NE(text.ToWideChars(), wide);
}

TEST(StringTest, CopyToBuffersStaysInsideTextAndBuffer) {
    const String text(u"abc\u20ACef");
    std::array<char, 4> chars{};
    EXPECT_EQ(text.CopyToChars(chars, 3, 2), 3);
    // Split in two because \x80e would be read as a single hex escape.
    EXPECT_EQ(std::string(chars.data(), 3), "c\x80"
                                            "e");
    // The count is the least of what is asked, what remains and what fits: 10, 6 and 4 give 4.
    // That fills the buffer, with no place for a terminating zero.
    EXPECT_EQ(text.CopyToChars(chars, 10, 0), 4);
    EXPECT_EQ(text.CopyToChars(chars, 10, 5), 1);
    EXPECT_EQ(text.CopyToChars(chars, 3, 7), 0);
    EXPECT_EQ(text.CopyToChars(chars, 3, -1), 0);
    std::array<char16_t, 8> wide{};
    EXPECT_EQ(text.CopyToWideChars(wide, 8, 3), 3);
    EXPECT_EQ(std::u16string(wide.data(), 3), u"\u20ACef");
    EXPECT_EQ(text.CopyToWideChars(wide, 2, 6), 0);
}

TEST(StringTest, OrderComparesSixteenBitValues) {
    EXPECT_LT(String("a"), String("ab"));
    EXPECT_LT(String("ab"), String("b"));
    EXPECT_LT(String("Z"), String("a"));
    // Order goes by character value, not by alphabet: z is 0x7A and é is 0xE9, just as Z, 0x5A,
    // comes before a, 0x61.
    EXPECT_LT(String("z"), String(u"\u00E9"));
    EXPECT_NE(String("a"), String("A"));
}

} // namespace
} // namespace QN_Util
