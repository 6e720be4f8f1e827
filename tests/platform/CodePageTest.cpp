/*
 * Checks the conversion between UTF-16 and two single-byte Windows code pages, first with fixed
 * pairs, then with characters that have no mapping, then by sending all 256 byte values through
 * and back.
 */
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace platform::codepage {
namespace {

TEST(CodePageTest, KnownCharactersOfBothPages) {
    struct Case {
        CodePage page;
        unsigned char byte;
        char16_t unit;
    };
    // The euro sign shows that the page matters: it is 0x80 in 1252 but 0x88 in 1251, where 0x80
    // is a Cyrillic letter.
    const Case cases[] = {
        {CodePage::Windows1252, 0x41, u'A'},      {CodePage::Windows1252, 0x80, u'\u20AC'},
        {CodePage::Windows1252, 0x92, u'\u2019'}, {CodePage::Windows1252, 0x9F, u'\u0178'},
        {CodePage::Windows1252, 0xE9, u'\u00E9'}, {CodePage::Windows1252, 0xFF, u'\u00FF'},
        {CodePage::Windows1251, 0x80, u'\u0402'}, {CodePage::Windows1251, 0x88, u'\u20AC'},
        {CodePage::Windows1251, 0xA8, u'\u0401'}, {CodePage::Windows1251, 0xB9, u'\u2116'},
        {CodePage::Windows1251, 0xC0, u'\u0410'}, {CodePage::Windows1251, 0xFF, u'\u044F'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeByte(c.byte, c.page), c.unit) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(EncodeUnit(c.unit, c.page)), c.byte) << int(c.byte);
    }
}

TEST(CodePageTest, UnmappedCharactersBecomeQuestionMarks) {
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(DecodeByte(byte, CodePage::Windows1252), u'?') << int(byte);
    }
    EXPECT_EQ(DecodeByte(0x98, CodePage::Windows1251), u'?');
    EXPECT_EQ(EncodeUnit(u'\u0081', CodePage::Windows1252), '?');
    EXPECT_EQ(EncodeUnit(u'\u0410', CodePage::Windows1252), '?');
    EXPECT_EQ(EncodeUnit(u'\u00E9', CodePage::Windows1251), '?');
    // One byte comes out for each UTF-16 unit here: U+00E9 fits the page as 0xE9, while U+4E2D
    // becomes a single question mark.
    EXPECT_EQ(FromUtf16(u"Caf\u00E9 \u4E2D", CodePage::Windows1252), "Caf\xE9 ?");
}

TEST(CodePageTest, EveryMappedByteRoundTrips) {
    for (const CodePage page : {CodePage::Windows1252, CodePage::Windows1251}) {
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = DecodeByte(static_cast<unsigned char>(byte), page);
            // An unmapped byte decodes to '?' and could not come back as itself, so it is skipped;
            // 0x3F is the real question mark and is still checked.
            if (unit != u'?' || byte == '?') {
                EXPECT_EQ(static_cast<unsigned char>(EncodeUnit(unit, page)), byte) << byte;
            }
        }
    }
    const std::string bytes = "Sainte-M\xE8re-\xC9glise \x80 5";
    EXPECT_EQ(FromUtf16(ToUtf16(bytes, CodePage::Windows1252), CodePage::Windows1252), bytes);
}

} // namespace
} // namespace platform::codepage
