/*
 * Checks the patching of texture names inside a model file held in memory, and the building of
 * skin and model file names. A small file of three chunks is built by hand, the name is found and
 * replaced in its middle chunk, and the bytes around it are compared with a copy taken before. A
 * replacement has to fit the existing record, because nothing in the file may move.
 */
#include "combat/ModelNamePatch.h"
#include "combat/UnitModels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace combat::test {
namespace {

// Low byte first, so the word 4 becomes the bytes 4, 0, 0, 0.
void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

// A struct chunk, then a string chunk of `length` bytes holding the text, then a struct chunk that must stay whole.
std::vector<std::uint8_t> FileWithName(const std::string& text, std::uint32_t length) {
    std::vector<std::uint8_t> bytes;
    PutWord(bytes, 1);
    PutWord(bytes, 4);
    PutWord(bytes, 0x0401FFFF);
    PutWord(bytes, 0x11111111);
    PutWord(bytes, 2);
    PutWord(bytes, length);
    PutWord(bytes, 0x0401FFFF);
    // The record starts as zeros, so the text is ended and padded by whatever it leaves over. The
    // length must be at least that of the text, or the copy would run past the record.
    std::vector<std::uint8_t> record(length, 0);
    std::copy(text.begin(), text.end(), record.begin());
    bytes.insert(bytes.end(), record.begin(), record.end());
    PutWord(bytes, 1);
    PutWord(bytes, 4);
    PutWord(bytes, 0x0401FFFF);
    PutWord(bytes, 0x22222222);
    return bytes;
}

// Reads up to the first zero byte, so leftover characters of a longer old name would show up in
// the result.
std::string RecordText(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(&bytes[at]));
}

TEST(ModelNamePatch, WritesOnlyInsideTheStringRecordItReplaces) {
    // The first chunk takes 16 bytes, 12 of header and 4 of data, and the string chunk's own
    // header takes 12 more.
    constexpr std::size_t kAt = 28;
    const struct {
        const char* name;
        std::string placeholder;
        std::string text;
        bool written;
    } cases[] = {
        {"one digit into a two-digit record", "us_skin_export00", "us_skin_export3", true},
        {"two digits into a two-digit record", "us_skin_export00", "us_skin_export12", true},
        {"face 0 writes t", "Qn_face_export00", face_texture_text(0), true},
        {"two-digit face", "Qn_face_export00", face_texture_text(17), true},
        {"two digits into a one-digit record", "us_skin_export0", "us_skin_export12", false},
        {"a face past the record's padding", "Qn_face_export00", face_texture_text(123456), false},
    };
    for (const auto& c : cases) {
        // Rounds up to a multiple of four with room for the ending zero: 16 characters give 20
        // bytes, 15 give 16. That is why a 16-character name does not fit the one-digit record.
        const std::uint32_t length = (static_cast<std::uint32_t>(c.placeholder.size()) + 4) & ~3u;
        std::vector<std::uint8_t> bytes = FileWithName(c.placeholder, length);
        const std::vector<std::uint8_t> before = bytes;
        // The first 14 characters are the name without its digits.
        EXPECT_EQ(find_name_positions(bytes, c.placeholder.substr(0, 14)), std::vector<std::size_t>{kAt}) << c.name;
        EXPECT_EQ(patch_name(bytes, kAt, c.text), c.written) << c.name;
        EXPECT_EQ(RecordText(bytes, kAt), c.written ? c.text : c.placeholder) << c.name;
        // The chunks after the record are untouched either way, and so is every byte outside it.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + kAt, before.begin())) << c.name;
        EXPECT_TRUE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(kAt + length), bytes.end(),
                               before.begin() + static_cast<std::ptrdiff_t>(kAt + length)))
            << c.name;
    }
}

TEST(ModelNamePatch, RefusesANameOutsideAStringRecord) {
    std::vector<std::uint8_t> bytes = FileWithName("us_skin_export00", 20);
    const std::vector<std::uint8_t> before = bytes;
    const struct {
        const char* name;
        std::size_t at;
    } cases[] = {{"inside the struct chunk", 12}, {"too near the start for a header", 4}, {"past the end", 999}};
    for (const auto& c : cases) {
        EXPECT_FALSE(patch_name(bytes, c.at, "us_skin_export1")) << c.name;
    }
    // A record whose length runs past the end of the file.
    bytes[16] = 0xFF;
    EXPECT_FALSE(patch_name(bytes, 28, "us_skin_export1"));
    // The byte is put back first, so that the comparison shows whether any refused call wrote
    // something.
    bytes[16] = before[16];
    EXPECT_EQ(bytes, before);
}

TEST(ModelNamePatch, SkinNamesByNationality) {
    // Numbers beyond the listed nations also get a name: -1 gives the same as 0, and 9 the same as
    // 4.
    const std::pair<std::int32_t, const char*> cases[] = {
        {-1, "us_skin_export"}, {0, "us_skin_export"}, {1, "br_skin_export"}, {2, "cd_skin_export"},
        {3, "fr_skin_export"},  {4, "ge_skin_export"}, {9, "ge_skin_export"}};
    for (const auto& [nation, name] : cases) {
        EXPECT_EQ(skin_texture_name(nation), name) << nation;
    }
}

TEST(UnitModelNames, FolderByIdAndLetterByLevel) {
    // Ids 7999 to 11999 belong to the vehicle folder, both ends included. Levels 1 to 9 add a
    // letter counted from m, so 5 gives q and 9 gives u; levels 0 and 10 add none.
    const struct {
        std::int32_t id;
        std::int32_t level;
        const char* name;
    } cases[] = {
        {7998, 0, "models\\unit_dff\\7998.dff"},  {7999, 0, "models\\vehicle\\7999.dff"},
        {11999, 0, "models\\vehicle\\11999.dff"}, {12000, 0, "models\\unit_dff\\12000.dff"},
        {1001, 1, "models\\unit_dff\\1001m.dff"}, {1001, 9, "models\\unit_dff\\1001u.dff"},
        {1001, 10, "models\\unit_dff\\1001.dff"}, {8001, 5, "models\\vehicle\\8001q.dff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model_file_name(c.id, c.level), c.name) << c.id << " level " << c.level;
    }
}

} // namespace
} // namespace combat::test
