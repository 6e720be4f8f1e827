/*
 * Checks which files in the current folder feed the hash of the simulation's data, and that their
 * contents, names and presence all count. The fixture writes a small data folder and makes it
 * current, since the hash function takes no path. The tests then change, swap or add files and
 * compare the hash with the one taken before.
 */
#include "net/SimulationFileSet.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/scenarios/BattleSettingsFiles.h"
#include "tools/datakit/units/UnitAnimations.h"
#include "util/DataFileChecksums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string Picture(const char* label) {
    return datakit::Bmp24Writer(datakit::LabelledPicture(label, 8, 8, 0x808080)).Bytes();
}

// One file of the folder; the flag says whether a change to its bytes must change the hash.
struct DataFile {
    std::string name;
    std::string bytes;
    bool feedsTheSimulation;
};

// A small data folder with a file of every kind and a few that are not, before any battle has loaded anything.
class SimulationFileSetTest : public ::testing::Test {
protected:
    SimulationFileSetTest() { WriteAll(folder_); }
    // Takes the folder as a parameter so that a test can lay out the same files a second time
    // elsewhere.
    void WriteAll(const testsupport::FixtureFolder& folder) const {
        for (const DataFile& file : files_) {
            folder.WriteFile(file.name, file.bytes);
        }
    }

    // Tests also reach entries by index: GE_Units.txt must stay at index 7. The entries marked
    // false include a text file beside the tables and a picture under textures, so neither
    // extension nor top folder alone decides.
    const std::vector<DataFile> files_{
        {"models/unit_dff/1003.dff", "a soldier's model", true},
        {"models/rifle/007.anm", datakit::UnitAnimationFiles().front().bytes, true},
        {"models/world/hill 108.wld", datakit::WldHeaderChunk() + datakit::WldEndChunk(), true},
        {"models/world/hill 108.wld.cov", "a cover map", true},
        {"game/battles/default.ext", datakit::DefaultSettingsFile(), true},
        {"data/mapsize.txt", datakit::MapSizeFile({{"Hill 108", 360, 360}}), true},
        {"textures/models/qn_face_export1.bmp", Picture("FACE"), true},
        {"data/base/GE_Units.txt", "1001\tRifleman\t12\n1002\tGunner\t14\n", true},
        {"data/base/animdatabase.azz", "an animation table", true},
        {"data/base/notes.txt", "not a table", false},
        {"textures/interface/testcard.bmp", Picture("CARD"), false},
        {"dp_log.txt", "DP: Joiner joined\n", false},
        {"options.sav", datakit::OptionsFile(), false},
    };
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(SimulationFileSetTest, AByteChangedInAFileOfAnyKindChangesTheHashAndOtherFilesDoNot) {
    const std::uint64_t before = QN_Net::SimulationFileSetHash();
    for (const DataFile& file : files_) {
        std::string changed = file.bytes;
        // Flips the lowest bit of the middle byte and keeps the length: "a cover map" has 11
        // bytes, so index 5 turns from 'e' to 'd'. An entry must therefore not be empty.
        changed[changed.size() / 2] ^= 1;
        folder_.WriteFile(file.name, changed);
        EXPECT_EQ(QN_Net::SimulationFileSetHash() != before, file.feedsTheSimulation) << file.name;
        // Each file is put back before the next is changed, so a difference comes from one file
        // alone. The last check shows that rewriting the same bytes leaves the hash as it was.
        folder_.WriteFile(file.name, file.bytes);
    }
    EXPECT_EQ(QN_Net::SimulationFileSetHash(), before);
}

// Two bytes swapped within a table leave the one-byte checksum the join also compares as it was; the hash sees them.
TEST_F(SimulationFileSetTest, ATableWhoseChecksumStaysTheSameStillChangesTheHash) {
    const DataFile& units = files_[7];
    const std::string table = "Data\\Base\\GE_Units.txt";
    const std::optional<std::uint8_t> checksum = QN_Util::ChecksumDataFile(table);
    const std::uint64_t before = QN_Net::SimulationFileSetHash();
    std::string swapped = units.bytes;
    // Indexes 5 and 6 are the 'R' and 'i' of "Rifleman", after four digits and a tab. The bytes
    // keep their sum but not their order.
    std::swap(swapped[5], swapped[6]);
    ASSERT_NE(swapped, units.bytes);
    folder_.WriteFile(units.name, swapped);
    // Without this, a table that could not be found either time would pass the next comparison, as
    // two empty optionals are equal.
    ASSERT_TRUE(checksum);
    EXPECT_EQ(QN_Util::ChecksumDataFile(table), checksum);
    EXPECT_NE(QN_Net::SimulationFileSetHash(), before);
}

// Another machine's copy of the same files hashes alike until a file of a kind appears in it, at any depth.
TEST_F(SimulationFileSetTest, AFileOfAKindAddedAnywhereChangesTheHash) {
    const std::uint64_t before = QN_Net::SimulationFileSetHash();
    for (const char* file : {"models/sub/deep/510.anm", "models/22001.dff", "textures/models/qn_face_export2.bmp"}) {
        const testsupport::FixtureFolder elsewhere;
        const testsupport::ScopedCurrentFolder inside{elsewhere.Path()};
        WriteAll(elsewhere);
        EXPECT_EQ(QN_Net::SimulationFileSetHash(), before);
        // The added file is empty, so its presence alone has to change the hash.
        elsewhere.WriteFile(file, "");
        EXPECT_NE(QN_Net::SimulationFileSetHash(), before) << file;
    }
}

} // namespace
