/*
 * Looks up numbered texts through String::FromResource and LoadStringResource and compares them
 * with fixed literals. Ids 1 to 125 must all give text, while id 0 gives an empty one. Further
 * language blocks begin at the offsets in kLanguageOffsets, each with a marker text.
 */
#include "util/StringTable.h"
#include "util/String.h"

#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace QN_Util {
namespace {

TEST(StringTableTest, TextsLoadByIdFromTheEnglishBlock) {
    EXPECT_EQ(String::FromResource(1), "TAVO");
    EXPECT_EQ(String::FromResource(59), "Could not Initialize the 3D Environment.");
    EXPECT_EQ(String::FromResource(27), "PAUSED");
    EXPECT_EQ(String::FromResource(90), "  ignoring order.");
    EXPECT_EQ(String::FromResource(14), "Waiting for other player.  Pressing cancel will terminate your game.");
    EXPECT_EQ(String::FromResource(125), "available string");
    EXPECT_EQ(String::FromResource(0), "");
    for (int id = 1; id <= 125; ++id) {
        EXPECT_FALSE(String::FromResource(id).IsEmpty()) << id;
    }
}

TEST(StringTableTest, LanguageBlocksStartWithTheirMarkers) {
    std::array<char16_t, kStringResourceBufferSize> buffer{};
    EXPECT_EQ(LoadStringResource(kLanguageOffsets[1], buffer), 22);
    EXPECT_EQ(std::u16string(buffer.data()), u"FRENCH LANGUAGE OFFSET");
    LoadStringResource(kLanguageOffsets[2], buffer);
    EXPECT_EQ(std::u16string(buffer.data()), u"RUSSIAN LANGUAGE OFFSET");
}

TEST(StringTableTest, LoaderCutsToTheBufferAndAnswersTheFullLength) {
    std::array<char16_t, 5> small{};
    // The answer is the whole text's length, 22, though the five places hold only "Load" and its
    // terminating zero.
    EXPECT_EQ(LoadStringResource(58, small), 22);
    EXPECT_EQ(std::u16string(small.data()), u"Load");
    // Dirtied first, so the last check proves that an id without text writes an empty string
    // instead of leaving the buffer alone.
    small[0] = u'x';
    EXPECT_EQ(LoadStringResource(400, small), 0);
    EXPECT_EQ(small[0], u'\0');
}

} // namespace
} // namespace QN_Util
