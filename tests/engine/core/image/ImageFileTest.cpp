/*
 * Checks how image files are found by search path and extension, then read, written and combined
 * with a mask. The path tests hand a recording callback to the candidate walk and need no files.
 * The file tests write tiny pictures into a folder that is current for the length of the test, and
 * register a chunk reader and writer for the extension "img". Path and formats are engine state,
 * so a test sets the path it needs before it reads.
 */
#include "engine/core/image/ImageFile.h"

#include "engine/core/image/Image.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageChunkFile.h"
#include "tests/engine/core/support/ImageSamples.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/ImageChunkWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using ::testing::ElementsAre;

using ImagePathTest = StartedEngineTest;

struct Recorded {
    std::vector<std::string> candidates;
    // More than the longest path here yields, which is 41 candidates, so the default never cuts a
    // walk short.
    std::size_t stopAfter = 100;
};

// Copies the name into a string of its own, so the record does not depend on the walker's buffer.
// With stopAfter 1 the first name is still recorded, and the null answer then ends the walk.
void* Record(char* candidate, void* data) {
    auto* recorded = static_cast<Recorded*>(data);
    recorded->candidates.emplace_back(candidate);
    return recorded->candidates.size() < recorded->stopAfter ? data : nullptr;
}

std::vector<std::string> Candidates(const char* name, std::size_t stopAfter = 100) {
    Recorded recorded{{}, stopAfter};
    // The result is 1 even when the callback stops the walk early.
    EXPECT_EQ(ImageForAllPathCandidates(name, 5, Record, &recorded), 1);
    return recorded.candidates;
}

TEST_F(ImagePathTest, EachEntryIsAPrefixAndAnEmptyEntryIsTheBareName) {
    EXPECT_EQ(std::string(ImageGetPath()), "");
    EXPECT_THAT(Candidates("grass.bmp"), ElementsAre("grass.bmp"));

    ASSERT_NE(ImageSetPath("textures\\;menus\\"), nullptr);
    EXPECT_EQ(std::string(ImageGetPath()), "textures\\;menus\\");
    // The entry and the name are joined as they stand, so an entry has to bring its own closing
    // backslash.
    EXPECT_THAT(Candidates("grass.bmp"), ElementsAre("textures\\grass.bmp", "menus\\grass.bmp"));
    EXPECT_THAT(Candidates("x/y.png"), ElementsAre("textures\\x/y.png", "menus\\x/y.png"));
    // A name that starts with a drive or a backslash is complete in itself: it is offered once and
    // the path is ignored.
    EXPECT_THAT(Candidates("C:\\x\\y.png"), ElementsAre("C:\\x\\y.png"));
    EXPECT_THAT(Candidates("\\x\\y.png"), ElementsAre("\\x\\y.png"));
    EXPECT_THAT(Candidates("grass.bmp", 1), ElementsAre("textures\\grass.bmp")) << "a null answer stops the walk";

    ImageSetPath("a\\;;b\\");
    EXPECT_THAT(Candidates("x"), ElementsAre("a\\x", "x", "b\\x"));
    // The semicolon at the end opens one more, empty entry, which gives the bare name as the last
    // candidate.
    ImageSetPath("a\\;");
    EXPECT_THAT(Candidates("x"), ElementsAre("a\\x", "x"));
}

TEST_F(ImagePathTest, APathLongerThanTheFirstBufferIsKeptWhole) {
    std::string path;
    // Forty entries that each end in a semicolon leave an empty one after the last, hence 41
    // candidates: index 39 is folder39 and index 40 the bare name. The path is 390 characters long
    // and the longest candidate 309.
    for (int i = 0; i < 40; ++i) {
        path += "folder" + std::to_string(i) + "\\;";
    }
    ASSERT_NE(ImageSetPath(path.c_str()), nullptr);
    EXPECT_EQ(std::string(ImageGetPath()), path);
    const std::string longName(300, 'n');
    const std::vector<std::string> candidates = Candidates(longName.c_str());
    ASSERT_EQ(candidates.size(), 41u);
    EXPECT_EQ(candidates[39], "folder39\\" + longName);
    EXPECT_EQ(candidates[40], longName);
}

// Image files in a folder of their own, read by the test format under the extension "img".
class ImageFileTest : public StartedEngineTest {
protected:
    void SetUp() override {
        // The engine has to be up before a format can be registered with it.
        StartedEngineTest::SetUp();
        ASSERT_EQ(ImageRegisterFileFormat("img", ReadImageChunkFile, WriteImageChunkFile), 1);
    }

    // A 2 x 1 32-bit picture whose first pixel is `red`, 0, 0, 255.
    void WritePicture(const std::string& name, std::uint8_t red) const {
        // The brace list keeps the zero bytes, at which a string built from a literal would end.
        // Two pixels of four bytes make the row length of 8 passed with it.
        const std::string rows{char(red), 0, 0, char(255), 1, 2, 3, 4};
        folder_.WriteFile(name, datakit::ImageChunk({2, 1, 32, 8}, rows));
    }

    // Declared before inFolder_, whose initialiser uses its path. Members are destroyed in
    // reverse, so the folder object outlives the one that made it current.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
};

// Answers 0 for a missing image, so the pictures written by these tests use a red other than 0.
std::uint8_t RedOf(const ImagePtr& image) {
    return image ? Pixel32(image.get(), 0, 0).red : 0;
}

TEST_F(ImageFileTest, ReadingWalksThePathAndTakesTheFirstFileThatReads) {
    WritePicture("menus/grass.img", 20);
    WritePicture("textures/trees/grass.img", 30);
    WritePicture("grass.img", 40);
    folder_.WriteFile("textures/grass.img", "not an image chunk");

    ImageSetPath("textures\\;textures\\Trees\\;menus\\");
    // The first entry leads to the unreadable file, the second matches the folder "trees" in spite
    // of its capital and gives 30, and menus is not reached.
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("grass.img"))), 30) << "a file that does not read does not stop the walk";
    ImageSetPath("textures\\;menus\\");
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("grass.img"))), 20);
    ImageSetPath("missing\\;;menus\\");
    // The empty entry stands before menus, so the file in the current folder wins with 40 over 20.
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("grass.img"))), 40);
    ImageSetPath("");
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("grass.img"))), 40);
    // Discards the error that the unreadable file may have left, so that the check below sees only
    // the failed search.
    PendingError();
    ImageSetPath("missing\\");
    EXPECT_EQ(ImageRead("grass.img"), nullptr);
    EXPECT_EQ(PendingError(), ErrorNone) << "what is not found records nothing";
}

TEST_F(ImageFileTest, AnExtensionMatchesAllInLowerOrAllInUpperCase) {
    WritePicture("sky.img", 50);
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("sky.img"))), 50);
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("SKY.IMG"))), 50) << "file names are matched without regard to case";
    // The file would be found, but "Img" is neither "img" nor "IMG", so no format takes it.
    EXPECT_EQ(ImageRead("sky.Img"), nullptr);
    EXPECT_EQ(ImageRead("sky"), nullptr);
    EXPECT_EQ(ImageRead("dir.old\\sky"), nullptr) << "the last dot lies in a folder name";
    EXPECT_EQ(ImageRead("sky.bmp"), nullptr) << "no format";
    EXPECT_EQ(PendingError(), ErrorNone);
}

TEST_F(ImageFileTest, RegisteringAnExtensionAgainKeepsItsRecordAndFillsOnlyWhatIsGiven) {
    WritePicture("sky.img", 60);
    // Names the same record as "img", since case does not matter here. The null arguments leave
    // its reader and writer in place, and the read below still works.
    ASSERT_EQ(ImageRegisterFileFormat("IMG", nullptr, nullptr), 1);
    EXPECT_EQ(RedOf(ImagePtr(ImageRead("sky.IMG"))), 60);
    ASSERT_EQ(ImageRegisterFileFormat(
                  "Img", [](const char*) -> Image* { return nullptr; }, nullptr),
              1);
    EXPECT_EQ(ImageRead("sky.img"), nullptr) << "the reader was replaced";

    ASSERT_EQ(ImageRegisterFileFormat("bmp", nullptr, nullptr), 1);
    folder_.WriteFile("sky.bmp", "");
    EXPECT_EQ(ImageRead("sky.bmp"), nullptr) << "a format without a reader";
}

TEST_F(ImageFileTest, FindingTheTypeTriesEveryFormatNewestFirstInEachFolder) {
    ImageRegisterFileFormat("bmp", ReadImageChunkFile, nullptr);
    ImageRegisterFileFormat("png", ReadImageChunkFile, nullptr);
    folder_.WriteFile("textures/sky.png", "");
    folder_.WriteFile("textures/sky.bmp", "");
    folder_.WriteFile("menus/cloud.BMP", "");
    ImageSetPath("textures\\;menus\\");
    // Both files lie in textures; png was registered last and is tried first.
    EXPECT_STREQ(ImageFindFileType("sky"), ".png");
    // The answer is the extension as registered, not as spelled on the disk.
    EXPECT_STREQ(ImageFindFileType("cloud"), ".bmp") << "file names are matched without regard to case";
    EXPECT_EQ(ImageFindFileType("rain"), nullptr);

    // The extension has 20 letters, of which the first 18, up to r, are used for the search and
    // for the answer.
    ImageRegisterFileFormat("abcdefghijklmnopqrst", ReadImageChunkFile, nullptr);
    folder_.WriteFile("textures/long.abcdefghijklmnopqr", "");
    EXPECT_STREQ(ImageFindFileType("long"), ".abcdefghijklmnopqr") << "18 characters count";
}

TEST_F(ImageFileTest, WritingUsesTheNameAsItStandsAndOnlyAFormatWithAWriter) {
    // Names a folder that does not exist. The write succeeds because it ignores the path, and the
    // path is emptied again so that the read looks in the current folder.
    ImageSetPath("elsewhere\\");
    ImagePtr image = RampImage(3, 2, 8);
    EXPECT_EQ(ImageWrite(image.get(), "ramp.img"), image.get());
    ImageSetPath("");
    ImagePtr read(ImageRead("ramp.img"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->depth, 8);
    EXPECT_EQ(Index(read.get(), 2, 1), 3);
    EXPECT_EQ(Entry(read.get(), 9), (Rgba{9, 18, 27, 246}));

    ImageRegisterFileFormat("bmp", ReadImageChunkFile, nullptr);
    EXPECT_EQ(ImageWrite(image.get(), "ramp.bmp"), nullptr);
    EXPECT_EQ(ImageWrite(image.get(), "ramp"), nullptr);
}

TEST_F(ImageFileTest, AMaskedReadGivesThePictureTheMasksBrightnessAsAlpha) {
    WritePicture("tree.img", 70);
    // Alpha becomes the largest of the mask's three colour values: 10, 20, 30 gives 30 and 0, 200,
    // 0 gives 200. The mask's own alpha is not used, and the picture's alpha of 255 and 4 is
    // replaced.
    const std::string maskRows{10, 20, 30, 0, 0, char(200), 0, 0};
    folder_.WriteFile("treemask.img", datakit::ImageChunk({2, 1, 32, 8}, maskRows));
    folder_.WriteFile("small.img", datakit::ImageChunk({1, 1, 32, 4}, maskRows.substr(0, 4)));

    ImagePtr masked(ImageReadMaskedImage("tree.img", "treemask.img"));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(Pixel32(masked.get(), 0, 0), (Rgba{70, 0, 0, 30}));
    EXPECT_EQ(Pixel32(masked.get(), 1, 0), (Rgba{1, 2, 3, 200}));

    EXPECT_EQ(RedOf(ImagePtr(ImageReadMaskedImage("tree.img", ""))), 70);
    EXPECT_EQ(RedOf(ImagePtr(ImageReadMaskedImage("tree.img", nullptr))), 70);
    // No mask name means a plain read, but a mask that is named and not found makes the whole read
    // fail.
    EXPECT_EQ(ImageReadMaskedImage("tree.img", "nomask.img"), nullptr);
    EXPECT_EQ(ImageReadMaskedImage("tree.img", "small.img"), nullptr) << "a mask smaller than its picture";
    EXPECT_EQ(PendingError(), ErrorInvalidImageFormat);
}

} // namespace
} // namespace enginetest
