/*
 * Runs the file layer against real files on disk and checks that Windows-style names reach them
 * whatever their case, and that names from outside stay below the current folder. The fixture
 * writes two files and makes its folder the current one, so the relative names in the tests
 * resolve there. The layer caches folder listings, so the order of lookups and writes matters in
 * some tests.
 */
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::fs {
namespace {

// Takes the file by value, so it is closed on return and callers give up their pointer.
std::string ReadAll(FilePtr file) {
    std::string text;
    char buffer[256];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    return text;
}

class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() {
        fixture_.WriteFile("data/base/ge_units.txt", "german units");
        fixture_.WriteFile("Game/Battles/Omaha.BTL", "battle");
    }

    // The order of these two matters: the folder must exist before it becomes the current one, and
    // since members are destroyed in reverse, inside_ goes before the folder does.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_{fixture_.Path()};
};

TEST_F(FileSystemTest, WindowsNamesFindFilesWhateverTheirCase) {
    FilePtr file = OpenFile("Data\\Base\\GE_Units.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(std::move(file)), "german units");

    // The answer carries the spelling found on disk, not the one asked for, with forward slashes.
    EXPECT_EQ(ResolvePath("DATA\\base\\Ge_Units.TXT", Origin::Outside), "data/base/ge_units.txt");
    EXPECT_EQ(ResolvePath("game\\battles\\omaha.btl", Origin::Outside), "Game/Battles/Omaha.BTL");
    EXPECT_TRUE(FileExists("game/BATTLES/omaha.btl"));
}

TEST_F(FileSystemTest, AnExactMatchWinsOverOneThatDiffersInCase) {
    // Written behind the program's back: its own writers would open the existing file whatever the case.
    std::ofstream(fixture_.PathOf("data/base/GE_Units.txt")) << "upper";
    // Drops the cached listings; one read earlier would not show the file just written.
    ForgetAllFolders();
    EXPECT_EQ(ReadAll(OpenFile("data\\base\\GE_Units.txt", "rb")), "upper");
    EXPECT_EQ(ReadAll(OpenFile("data\\base\\ge_units.txt", "rb")), "german units");
}

TEST_F(FileSystemTest, NamesFromOutsideMayNotLeaveTheFolder) {
    fixture_.WriteFile("x", "secret beside the data");
    // From data, "..\x" names a file that does exist, so the refusals come from the rule and not
    // from a missing file.
    const testsupport::ScopedCurrentFolder inData(fixture_.PathOf("data"));
    EXPECT_EQ(OpenFile("..\\x", "rb"), nullptr);
    EXPECT_EQ(OpenFile("/etc/passwd", "rb"), nullptr);
    EXPECT_FALSE(FileExists("/etc/passwd"));
    EXPECT_FALSE(FileExists("..\\x"));
    EXPECT_EQ(ResolvePath("..\\x", Origin::Outside), std::nullopt);
    // The depth goes 1, 0, -1, and opening for writing is refused just as reading is.
    EXPECT_EQ(OpenFile("base\\..\\..\\x", "wb"), nullptr);

    // The program itself may name any folder.
    EXPECT_NE(OpenFile("..\\x", "rb", Origin::Program), nullptr);
    EXPECT_TRUE(FileExists(fixture_.PathOf("x"), Origin::Program));
}

TEST_F(FileSystemTest, AFolderIsNotAFile) {
    EXPECT_FALSE(FileExists("data\\base"));
    EXPECT_TRUE(FolderExists("DATA\\Base"));
    EXPECT_FALSE(FolderExists("data\\base\\ge_units.txt"));
    EXPECT_FALSE(FileExists("data\\base\\missing.txt"));
}

TEST_F(FileSystemTest, FilesTheProgramCreatesAreFoundAtOnce) {
    // Look first, so the folder's listing is cached without the new file.
    EXPECT_FALSE(FileExists("game\\save\\Operation1.sav"));
    ASSERT_TRUE(CreateFolders("GAME\\Save"));
    EXPECT_TRUE(FolderExists("game\\save"));
    // The existing "Game" folder was used, not a second one spelt "GAME".
    EXPECT_TRUE(std::filesystem::is_directory(fixture_.PathOf("Game/Save")));
    EXPECT_FALSE(std::filesystem::exists(fixture_.PathOf("GAME")));

    FilePtr file = OpenFile("game\\save\\Operation1.sav", "wb");
    ASSERT_NE(file, nullptr);
    // Closes the file before it is looked up by name and renamed.
    file.reset();
    EXPECT_TRUE(FileExists("GAME\\SAVE\\operation1.SAV"));
    EXPECT_TRUE(std::ifstream(fixture_.PathOf("Game/Save/Operation1.sav")).good());

    // The source is spelt in another case than it was created with, and the lookups after it must
    // see both the old name gone and the new one present without the listings being forgotten.
    ASSERT_TRUE(RenameFile("game\\save\\operation1.sav", "Game\\Save\\Renamed.sav"));
    EXPECT_FALSE(FileExists("game\\save\\operation1.sav"));
    EXPECT_TRUE(FileExists("game\\save\\renamed.sav"));
    ASSERT_TRUE(RemoveFile("game\\save\\RENAMED.sav"));
    EXPECT_FALSE(FileExists("game\\save\\renamed.sav"));
}

TEST_F(FileSystemTest, ListsMatchingFilesSortedWithoutRegardToCase) {
    fixture_.WriteFile("data/music/Music2.wav", "");
    fixture_.WriteFile("data/music/music10.WAV", "");
    fixture_.WriteFile("data/music/music1.wav", "");
    fixture_.WriteFile("data/music/theme.wav", "");
    fixture_.WriteFile("data/music/music3.wav/inner", "a folder named like a match");
    // Regardless of case, "music10.WAV" sorts before "Music2.wav" because 1 comes before 2, and
    // after "music1.wav" because '.' comes before '0'. The folder music3.wav is left out though
    // its name matches.
    const std::vector<std::string> expected = {"music1.wav", "music10.WAV", "Music2.wav"};
    EXPECT_EQ(ListFiles("Data\\Music", "music*.wav"), expected);
    EXPECT_EQ(ListFiles("data\\music", "m?sic1*"), (std::vector<std::string>{"music1.wav", "music10.WAV"}));
    EXPECT_TRUE(ListFiles("data\\missing", "*").empty());
    // The parent folder exists but lies outside, so its listing is empty, just as for a missing
    // folder.
    EXPECT_TRUE(ListFiles("..", "*").empty());
}

TEST_F(FileSystemTest, ListsFoldersButNotFilesOrLinks) {
    fixture_.WriteFile("models/Rifle/004.anm", "");
    fixture_.WriteFile("models/sub/inner/010.anm", "");
    fixture_.WriteFile("models/22001.anm", "");
    // A link back up the tree would make a walk down it endless.
    std::filesystem::create_directory_symlink("..", fixture_.PathOf("models/loop"));
    // The file 22001.anm and the link are left out, and the listing goes one level deep: inner
    // appears under sub alone.
    EXPECT_EQ(ListFolders("MODELS"), (std::vector<std::string>{"Rifle", "sub"}));
    EXPECT_EQ(ListFolders("models\\sub"), std::vector<std::string>{"inner"});
    EXPECT_TRUE(ListFolders("models\\missing").empty());
    EXPECT_TRUE(ListFolders("..").empty());
}

} // namespace
} // namespace platform::fs
