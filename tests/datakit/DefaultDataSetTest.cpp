#include "tools/datakit/DefaultDataSet.h"
#include "platform/fs/FileSystem.h"
#include "tools/datakit/fixtures/FixtureFiles.h"
#include "tools/datakit/formats/DataSetWriter.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace datakit {
namespace {

TEST(DefaultDataSetTest, LaysOutTheGameFoldersUnderTheirWindowsNames) {
    testsupport::FixtureFolder fixture;
    fixture.WriteDefaultDataSet();
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    for (const char* folder :
         {"Data\\Base", "Data\\Music", "Data\\Effects", "game\\battles", "game\\operations", "game\\campaigns",
          "game\\save\\custombattles", "game\\save\\operations", "game\\save\\campaigns", "models\\world", "Replays",
          "Textures", "TexturesLR", "Videos"}) {
        EXPECT_TRUE(platform::fs::FolderExists(folder)) << folder;
    }
    EXPECT_TRUE(platform::fs::FileExists("options.sav"));
}

// Every file under a folder by its relative name, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The game's set holds only what the game reads: the files only the tests read (the test card, the labelled sample
// textures) are written beside a copy of it by the tests, where the game finds them by its own names.
TEST(DefaultDataSetTest, HoldsNoneOfTheFilesOnlyTheTestsRead) {
    testsupport::FixtureFolder fixture;
    fixture.WriteDefaultDataSet();
    std::set<std::string> shipped;
    for (const auto& entry : FilesUnder(fixture.Path())) {
        shipped.insert(Lower(entry.first));
    }
    const std::vector<TextureFile> fixtures = FixtureFiles();
    ASSERT_FALSE(fixtures.empty());
    for (const TextureFile& file : fixtures) {
        EXPECT_EQ(shipped.count(Lower(file.name)), 0U) << file.name << " is in the game's set";
    }
    fixture.WriteFixtureFiles();
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    for (const char* name :
         {"textures\\Interface\\testcard.bmp", "TexturesLR\\Interface\\testcard.bmp", "textures\\Sample_Road.bmp",
          "textures\\sample_roadm6.bmp", "textures\\sample_flagmask.bmp", "textures\\sample_sign.png"}) {
        EXPECT_TRUE(platform::fs::FileExists(name)) << name;
    }
}

// Fixtures after the first get a copy of the data set the program wrote once: it must hold what the writer writes,
// and a case changing its copy must leave the next case's copy alone.
TEST(DefaultDataSetTest, EveryFixtureGetsItsOwnCopyOfWhatTheWriterWrites) {
    testsupport::FixtureFolder written;
    std::string error;
    ASSERT_TRUE(WriteDefaultDataSet(written.Path(), error)) << error;
    const std::map<std::string, std::string> expected = FilesUnder(written.Path());
    {
        testsupport::FixtureFolder changed;
        changed.WriteDefaultDataSet();
        changed.WriteFile("options.sav", "changed");
        std::filesystem::remove(changed.PathOf("3d_elements.txt"));
    }
    testsupport::FixtureFolder copied;
    copied.WriteDefaultDataSet();
    const std::map<std::string, std::string> copy = FilesUnder(copied.Path());
    std::vector<std::string> names;
    std::vector<std::string> expectedNames;
    for (const auto& [name, bytes] : copy) {
        names.push_back(name);
        const auto found = expected.find(name);
        EXPECT_TRUE(found != expected.end() && found->second == bytes) << name;
    }
    for (const auto& entry : expected) {
        expectedNames.push_back(entry.first);
    }
    EXPECT_EQ(names, expectedNames);
}

TEST(DataSetWriterTest, WritesOnlyInsideItsRoot) {
    testsupport::FixtureFolder fixture;
    const DataSetWriter writer(fixture.PathOf("root"));
    EXPECT_TRUE(writer.WriteFile("Data\\Base\\GE_Units.txt", "rows"));
    EXPECT_TRUE(platform::fs::FileExists(fixture.PathOf("root/Data/Base/GE_Units.txt"), platform::fs::Origin::Program));
    EXPECT_FALSE(writer.WriteFile("..\\escaped.txt", "x"));
    EXPECT_FALSE(writer.WriteFile("/tmp/escaped.txt", "x"));
    EXPECT_FALSE(platform::fs::FileExists(fixture.PathOf("escaped.txt"), platform::fs::Origin::Program));
}

} // namespace
} // namespace datakit
