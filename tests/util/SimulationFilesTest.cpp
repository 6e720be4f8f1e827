/*
 * Checks how simulation files are listed by pattern and hashed by name and content. Each test
 * builds a small tree in a temporary folder and makes it current, because patterns and names are
 * relative and use backslashes. The hash tests compare values with each other and never with a
 * fixed number.
 */
#include "util/SimulationFiles.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QN_Util {
namespace {

class SimulationFilesTest : public testing::Test {
protected:
    // Declared first because inside_ takes its path during construction.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(SimulationFilesTest, ListsEveryFileOfTheKindsAtAnyDepthOnce) {
    for (const char* file : {"models/a.anm", "models/Rifle/Deep/B.ANM", "models/a.dff", "data/MapSize.txt",
                             "data/other.txt", "mapsize.txt", "textures/x.bmp", "textures/sub/y.bmp"}) {
        folder_.WriteFile(file, "bytes");
    }
    // A folder link back up the tree is not walked.
    std::filesystem::create_directory_symlink("..", folder_.PathOf("models/loop"));
    // The true flag extends a pattern to subfolders; without it textures\sub\y.bmp is left out.
    // The last pattern finds B.ANM a second time, but it is listed once.
    const SimulationFileKind kinds[] = {
        {"models\\*.anm", true}, {"data\\mapsize.txt"}, {"textures\\*.bmp"}, {"models\\rifle\\*.anm", true}};
    // Names keep their spelling on disk although matching ignores case. The result does not follow
    // the order of the patterns, and a.anm comes before Rifle, which plain byte order would
    // reverse.
    EXPECT_EQ(ListSimulationFiles(kinds), (std::vector<std::string>{"data\\MapSize.txt", "models\\a.anm",
                                                                    "models\\Rifle\\Deep\\B.ANM", "textures\\x.bmp"}));
}

// Neighbouring cases differ in one respect: existence, length, content or name. An empty file must
// not hash like a missing one.
TEST_F(SimulationFilesTest, TheHashTellsNamesContentsAndMissingFilesApart) {
    const struct {
        const char* name;
        const char* file;
        bool exists;
        std::string bytes;
    } cases[] = {{"missing", "a.dff", false, ""},
                 {"empty", "a.dff", true, ""},
                 {"one byte", "a.dff", true, "x"},
                 {"another byte", "a.dff", true, "y"},
                 {"the same byte under another name", "b.dff", true, "y"}};
    std::vector<std::uint64_t> hashes;
    for (const auto& c : cases) {
        // Removes the previous case's file, so that only the one named by this case can exist. On
        // the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(folder_.PathOf("models"));
        if (c.exists) {
            folder_.WriteFile(std::string("models/") + c.file, c.bytes);
        }
        const std::vector<std::string> names{std::string("models\\") + c.file};
        hashes.push_back(SimulationFilesHash(names));
        EXPECT_EQ(SimulationFilesHash(names), hashes.back()) << c.name;
    }
    // Starting b after a compares each pair once, 10 pairs for the 5 cases.
    for (std::size_t a = 0; a < hashes.size(); ++a) {
        for (std::size_t b = a + 1; b < hashes.size(); ++b) {
            EXPECT_NE(hashes[a], hashes[b]) << cases[a].name << " and " << cases[b].name;
        }
    }
}

// Neither the order of the names nor a repeated name changes the hash, but leaving a file out
// does.
TEST_F(SimulationFilesTest, TheSameFilesInAnyOrderHashAlike) {
    folder_.WriteFile("models/a.anm", "first");
    folder_.WriteFile("models/b.dff", "second");
    folder_.WriteFile("data/mapsize.txt", "third");
    const std::uint64_t listed = SimulationFilesHash({"data\\mapsize.txt", "models\\a.anm", "models\\b.dff"});
    EXPECT_EQ(SimulationFilesHash({"models\\b.dff", "data\\mapsize.txt", "models\\a.anm"}), listed);
    EXPECT_EQ(SimulationFilesHash({"models\\a.anm", "models\\b.dff", "data\\mapsize.txt", "models\\a.anm"}), listed);
    EXPECT_NE(SimulationFilesHash({"models\\a.anm", "models\\b.dff"}), listed);

    // Another machine's copy, its names in other cases, and a folder listing cached before its files arrived.
    const testsupport::FixtureFolder other;
    // Takes over from the fixture's folder, so the same relative names now refer to the other
    // copy.
    const testsupport::ScopedCurrentFolder inside{other.Path()};
    const std::vector<std::string> names{"Data\\MapSize.txt", "Models\\A.anm", "Models\\B.DFF"};
    // Creates the Models folder without a matching file, so the listing below has a real folder to
    // read and still finds nothing.
    other.WriteFile("Models/Sub/x.txt", "");
    EXPECT_TRUE(ListSimulationFiles(std::vector<SimulationFileKind>{{"Models\\*.anm", true}}).empty());
    other.WriteFile("Models/A.anm", "first");
    other.WriteFile("Models/B.DFF", "second");
    other.WriteFile("Data/MapSize.txt", "third");
    // Equal contents under names that differ only in case give the same hash, and files added
    // after the listing are seen.
    EXPECT_EQ(SimulationFilesHash(names), listed);
}

} // namespace
} // namespace QN_Util
