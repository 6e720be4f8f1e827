/*
 * Saves a filled image in binary form, loads it back and checks both the returned image and the
 * globals that a load fills: the unit slot table and the current player and map history entries. A
 * load looks up the image's two names in the history files, so the fixture writes those files
 * first. Damaged copies of a good save must leave the globals as they were. The remaining tests
 * drive the history lookup and the text line reader directly.
 */
#include "battle/CustomBattleImage.h"

#include "platform/fs/FileSystem.h"
#include "tools/datakit/formats/KeyedTextWriter.h"

#include "tests/gamedata/support/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace battletest {
namespace {

using battle::CustomBattleImage;

// Records of a history file: an index and a zero-padded name field.
std::string HistoryFile(const std::vector<std::string>& names, std::size_t nameBytes) {
    std::string bytes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The stored index starts at 40 so that it differs from the record's position. Bert is
        // stored as 41 but is expected at 1, which shows that lookups go by position.
        bytes += std::string({static_cast<char>(i + 40), 0, 0, 0});
        // A name must fit in nameBytes, since the unsigned subtraction would wrap round for a
        // longer one.
        bytes += names[i] + std::string(nameBytes - names[i].size(), '\0');
    }
    return bytes;
}

class CustomBattleImageTest : public gamedatatest::DataFolderTest {
protected:
    CustomBattleImageTest() {
        // With the four index bytes, a player record is 80 bytes and a map record 224.
        fixture_.WriteFile("game/player.hst", HistoryFile({"Anna", "Bert", "Carl"}, 76));
        fixture_.WriteFile("game/map.hst", HistoryFile({"Hill 108", "Carentan"}, 220));
        // The values sit in the first cell, the last cell and one between, so a wrong stride or a
        // table cut short shows up in the comparison.
        image_.setup_units[0][0].indices = {4, 5};
        image_.setup_units[15][279].counters = {1, -2, 3, 4, 5};
        image_.setup_units[7][100].blocks[1][5] = 123456789;
        image_.setup_units[7][100].in_use = 1;
        // Bert is in the player file, while Omaha is absent from the map file, so one load covers
        // both a found and an unknown name.
        image_.player_name = "Bert";
        image_.map_name = "Omaha";
        // These globals survive from test to test; clearing them means that whatever a test finds
        // there came from its own load.
        battle::unit_slot_table = {};
        battle::current_player_history = {};
        battle::current_map_history = {};
    }

    std::string Saved(const std::string& name) const {
        std::ifstream file(fixture_.PathOf("game/save/custombattles/" + name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    CustomBattleImage image_;
};

TEST_F(CustomBattleImageTest, SavedAndLoadedFieldByField) {
    ASSERT_TRUE(battle::SaveCustomBattleImage("first", image_));
    CustomBattleImage loaded;
    ASSERT_EQ(ErrorBoxesOf([&] { EXPECT_TRUE(battle::LoadCustomBattleImage("first", loaded)); }), "");
    // in_use was 1 when the image was saved but does not come back from the file, so it is cleared
    // in the expected image before comparing.
    image_.setup_units[7][100].in_use = 0;
    EXPECT_TRUE(loaded.setup_units == image_.setup_units);
    EXPECT_TRUE(battle::unit_slot_table == image_.setup_units);
    EXPECT_EQ(loaded.player_name, "Bert");
    EXPECT_EQ(loaded.map_name, "Omaha");
    EXPECT_EQ(battle::current_player_history.index, 1);
    EXPECT_EQ(battle::current_player_history.name, "Bert");
    EXPECT_EQ(battle::current_map_history.index, 2);
    EXPECT_EQ(battle::current_map_history.name, "Omaha");
    // Little-endian words, not the memory of the records.
    EXPECT_EQ(Saved("first").substr(0, 8), std::string({4, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(CustomBattleImageTest, ADamagedImageChangesNothing) {
    ASSERT_TRUE(battle::SaveCustomBattleImage("good", image_));
    const std::string good = Saved("good");
    // The version word follows the table directly: 16 * 280 records of 19 four-byte words put it
    // at byte 340480.
    const std::size_t opVersionAt = 16 * 280 * 19 * 4;
    std::string badOp = good;
    badOp[opVersionAt] ^= 1;
    std::string badGame = good;
    // The game version is checked at the end of the file, so changing the last byte spoils it and
    // leaves the length right.
    badGame[good.size() - 1] ^= 0x40;
    // The length must match exactly: one byte too few or too many gives the same message as an
    // empty file. The version messages can appear only when the length is right.
    const struct {
        const char* name;
        std::string bytes;
        std::string boxes;
    } cases[] = {
        {"short", good.substr(0, good.size() - 1), "[TAVO Application Error] Unable to read short\n"},
        {"long", good + "x", "[TAVO Application Error] Unable to read long\n"},
        {"empty", "", "[TAVO Application Error] Unable to read empty\n"},
        {"bad op", badOp, "[TAVO Application Error] Bad Op Version Number  bad op\n"},
        {"bad game", badGame, "[TAVO Application Error] Bad Game Version Number  bad game\n"},
    };
    for (const auto& c : cases) {
        fixture_.WriteFile(std::string("game/save/custombattles/") + c.name, c.bytes);
        CustomBattleImage loaded;
        EXPECT_EQ(ErrorBoxesOf([&] { EXPECT_FALSE(battle::LoadCustomBattleImage(c.name, loaded)); }), c.boxes);
        // The table and the name must still be as the constructor left them, so a load may not
        // fill them before its checks have passed.
        EXPECT_TRUE(battle::unit_slot_table == battle::UnitSlotTable{}) << c.name;
        EXPECT_EQ(battle::current_player_history.name, "") << c.name;
    }
    CustomBattleImage loaded;
    EXPECT_FALSE(battle::LoadCustomBattleImage("missing", loaded));
    for (const char* name : {"", "..", "../good", "/tmp/good"}) {
        EXPECT_FALSE(battle::LoadCustomBattleImage(name, loaded)) << name;
        EXPECT_FALSE(battle::SaveCustomBattleImage(name, image_)) << name;
    }
}

TEST_F(CustomBattleImageTest, HistoryLookups) {
    // An unknown name gets the index one past the last record, 3 for three records, and is still
    // kept as the current name. Of 90 characters 75 are kept, one fewer than the 76-byte field.
    const struct {
        std::string name;
        std::int32_t index;
        std::string kept;
    } cases[] = {
        {"Anna", 0, "Anna"},
        {"Carl", 2, "Carl"},
        {"Dora", 3, "Dora"},
        {"", 3, ""},
        {std::string(90, 'n'), 3, std::string(75, 'n')},
    };
    for (const auto& c : cases) {
        battle::FindPlayerHistoryEntry(c.name);
        EXPECT_EQ(battle::current_player_history.index, c.index) << c.name;
        EXPECT_EQ(battle::current_player_history.name, c.kept) << c.name;
    }
    // A record cut short at the end of the file is no record; a missing file is made, empty.
    fixture_.WriteFile("game/map.hst", HistoryFile({"Hill 108"}, 220) + std::string(10, 'x'));
    // The file holds one whole record of 224 bytes and 10 stray ones, so the unknown name gets
    // index 1.
    battle::FindMapHistoryEntry("Omaha");
    EXPECT_EQ(battle::current_map_history.index, 1);
    std::filesystem::remove(fixture_.PathOf("game/player.hst"));
    battle::FindPlayerHistoryEntry("Anna");
    EXPECT_EQ(battle::current_player_history.index, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(fixture_.PathOf("game/player.hst")));
}

TEST_F(CustomBattleImageTest, DataLinesSkipComments) {
    // Lines keep their newline, and one that is too long arrives in pieces: 12000 characters come
    // as 10000 and then 2000 with the newline. The header flag is true where a single # line comes
    // first and a row follows it; comments before it do not count.
    const struct {
        std::string file;
        std::vector<std::string> lines;
        bool header;
    } cases[] = {
        {"// note\n#head\nrow 1\n//x\nrow 2\n", {"#head\n", "row 1\n", "row 2\n"}, true},
        {"#one\n#two\nrow\n", {"#one\n", "#two\n", "row\n"}, false},
        {"row\n#head\n", {"row\n", "#head\n"}, false},
        {"#head\n", {"#head\n"}, false},
        {"", {}, false},
        {std::string(12000, 'a') + "\n", {std::string(10000, 'a'), std::string(2000, 'a') + "\n"}, false},
    };
    for (const auto& c : cases) {
        fixture_.WriteFile("data/lines.txt", c.file);
        {
            const platform::fs::FilePtr file = platform::fs::OpenFile("data\\lines.txt", "rb");
            ASSERT_TRUE(file);
            std::vector<std::string> lines;
            std::string line;
            while (battle::ReadDataLine(file.get(), line)) {
                lines.push_back(line);
            }
            EXPECT_EQ(lines, c.lines) << c.file.substr(0, 40);
        }
        // The first pass read its handle to the end, so the header check opens the file again to
        // start from the beginning.
        const platform::fs::FilePtr file = platform::fs::OpenFile("data\\lines.txt", "rb");
        EXPECT_EQ(battle::ReadHeaderLines(file.get()), c.header) << c.file.substr(0, 40);
    }
}

} // namespace
} // namespace battletest
