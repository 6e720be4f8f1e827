#include "util/2d/FontFace.h"

#include "tests/support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace QN_Util {
namespace {

constexpr std::int32_t kEm = 16;

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < size; ++k) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + k));
    }
    return value;
}

// The font file with its OS/2 table's Windows ascent and descent zeroed, as a damaged file may give them; a
// collection's first face is changed.
std::string WithoutWindowsMetrics(std::string font) {
    constexpr std::size_t kCollectionFirstFace = 12;
    constexpr std::size_t kTableCount = 4;
    constexpr std::size_t kDirectory = 12;
    constexpr std::size_t kDirectoryEntry = 16;
    constexpr std::size_t kTableOffset = 8;
    constexpr std::size_t kWinAscent = 74;
    constexpr std::size_t kWinDescent = 76;
    const std::size_t face = font.compare(0, 4, "ttcf") == 0 ? BigEndianAt(font, kCollectionFirstFace, 4) : 0;
    const std::uint32_t tables = BigEndianAt(font, face + kTableCount, 2);
    for (std::uint32_t k = 0; k < tables; ++k) {
        const std::size_t entry = face + kDirectory + k * kDirectoryEntry;
        if (font.compare(entry, 4, "OS/2") == 0) {
            const std::size_t os2 = BigEndianAt(font, entry + kTableOffset, 4);
            for (const std::size_t field : {kWinAscent, kWinDescent}) {
                font.at(os2 + field) = 0;
                font.at(os2 + field + 1) = 0;
            }
            return font;
        }
    }
    ADD_FAILURE() << "the font has no OS/2 table";
    return font;
}

// A face whose table gives its lines no height is as high as its em, so that text laid out in its lines steps down
// the page; the face it was copied from keeps the height its table gives.
TEST(FontFaceTest, AFaceWhoseTableGivesNoHeightIsAsHighAsItsEm) {
    const std::unique_ptr<FontFace> whole = FontFace::Open(String("Tahoma"), kEm, false, false);
    ASSERT_TRUE(whole);
    std::ifstream file(whole->Source().file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << whole->Source().file;
    testsupport::FixtureFolder folder;
    folder.WriteFile("damaged.ttf", WithoutWindowsMetrics(bytes));

    const std::unique_ptr<FontFace> damaged =
        FontFace::OpenFile({whole->Source().family, folder.PathOf("damaged.ttf")}, 0, kEm, false, false);
    ASSERT_TRUE(damaged);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(damaged->Extent(u'M', width, height));
    EXPECT_EQ(height, kEm);
    EXPECT_GT(width, 0);
    ASSERT_TRUE(whole->Extent(u'M', width, height));
    EXPECT_GT(height, kEm) << "Windows metrics reach above and below the em";
}

} // namespace
} // namespace QN_Util
