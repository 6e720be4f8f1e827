/*
 * Checks how picture names turn into paths: the derived names of masks, mip files and tiles, and
 * the search through the texture folders. The name functions work on text alone, while the
 * locators look for files in the fixture's folder, which is the current one during a test. Which
 * resolution's folders are searched depends on a globally installed folder choice, so the fixture
 * removes its own when a test ends.
 */
#include "util/2d/TextureFiles.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/FolderChoice.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

namespace util2dtest {
namespace {

using namespace QN_Util;

TEST(TextureFileNamesTest, MaskMipAndTileNamesComeFromThePath) {
    EXPECT_EQ(MaskFileName("arrow.bmp"), String("arrowMASK.bmp"));
    EXPECT_EQ(MaskFileName("textures\\Sky\\globe.bmp"), String("textures\\Sky\\globeMASK.bmp"));
    EXPECT_EQ(MaskFileName("menus\\v1.2\\noextension"), String("menus\\v1MASK.bmp")) << "the last dot, wherever";
    EXPECT_EQ(MaskFileName("noextension"), String("noextensionMASK.bmp"));
    EXPECT_EQ(MipFileName("textures\\a.bmp", 2), String("textures\\a_MIP2.bmp"));
    EXPECT_EQ(MipFileName("a.bmp", 10), String("a_MIP10.bmp"));
    EXPECT_EQ(MakeTileKey("menus\\title.bmp", {256, 0, 300, 20}), String("menus\\title.bmp Tile(256,0,300,20)"));
    EXPECT_EQ(MakeTileKey("a.bmp", {0, 0, -1, -1}), String("a.bmp Tile(0,0,-1,-1)"));
}

class TextureFilesTest : public testing::Test {
protected:
    TextureFilesTest() : inside_(fixture_.Path()) {}
    // The global slot refers to choice_, a member of this object, so it must be emptied before the
    // member is destroyed. This also runs in tests that never installed it.
    ~TextureFilesTest() override { textureFolderChoice.Remove(choice_); }

    // The content is no real picture: the locators go by names and never decode the file.
    void Write(const char* name) { fixture_.WriteFile(name, "picture"); }

    // Installs the test's folder choice, if it is not yet, with the setting.
    void ChooseHighResolution(bool high) {
        if (textureFolderChoice.Get() != &choice_) {
            textureFolderChoice.Install(choice_);
        }
        choice_.highResTextures = high;
    }

    // The locator rewrites its argument to the path it found, hence the copy. Passing
    // LocateHighResTextureFile tests the locator that ignores the option.
    static String Located(const char* name, bool (*locate)(String&) = LocateTextureFile) {
        String path = name;
        return locate(path) ? path : String("(not found)");
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    FolderChoice choice_;
};

TEST_F(TextureFilesTest, ANameIsTriedAsItStandsThenInTheFoldersInOrder) {
    Write("here.bmp");
    Write("menus/fonts/font.bmp");
    Write("textures/sky/sky.bmp");
    Write("textures/water/sky.bmp");
    Write("textures/trees/tree.bmp");
    EXPECT_EQ(Located("here.bmp"), String("here.bmp"));
    // The result has the search list's spelling of the folder and the caller's spelling of the
    // file, not the spelling on disk, which is menus/fonts/font.bmp.
    EXPECT_EQ(Located("FONT.BMP"), String("menus\\Fonts\\FONT.BMP")) << "names are matched without regard to case";
    // Both sky and water hold the name, and sky is searched first.
    EXPECT_EQ(Located("sky.bmp"), String("textures\\Sky\\sky.bmp")) << "the first folder that holds it";
    EXPECT_EQ(Located("tree.bmp"), String("textures\\Trees\\tree.bmp"));
    EXPECT_EQ(Located(""), String("(not found)"));
    EXPECT_EQ(Located("missing.bmp"), String("(not found)"));
    EXPECT_EQ(Located("textures"), String("(not found)")) << "a folder is not a picture";
    EXPECT_EQ(Located("..\\outside.bmp"), String("(not found)"));
}

TEST_F(TextureFilesTest, TheLowResolutionFoldersServeOnlyTheLocatorThatFollowsTheOption) {
    Write("textureslr/interface/panel.bmp");
    Write("textures/interface/both.bmp");
    Write("textureslr/interface/both.bmp");
    // No choice is installed yet at this point.
    EXPECT_EQ(Located("panel.bmp"), String("(not found)")) << "without options the high resolution is used";
    EXPECT_EQ(Located("both.bmp"), String("textures\\Interface\\both.bmp"));

    ChooseHighResolution(false);
    EXPECT_EQ(Located("panel.bmp"), String("textureslr\\Interface\\panel.bmp"));
    // With the low resolution chosen, its copy wins although the high one exists as well.
    EXPECT_EQ(Located("both.bmp"), String("textureslr\\Interface\\both.bmp"));
    EXPECT_EQ(Located("panel.bmp", LocateHighResTextureFile), String("(not found)"));
    EXPECT_EQ(Located("both.bmp", LocateHighResTextureFile), String("textures\\Interface\\both.bmp"));

    ChooseHighResolution(true);
    EXPECT_EQ(Located("panel.bmp"), String("(not found)"));
}

TEST_F(TextureFilesTest, MipFilesAreCountedUpToTheFirstGap) {
    Write("textures/a.bmp");
    Write("textures/a_MIP2.bmp");
    Write("textures/a_MIP3.bmp");
    Write("textures/a_MIP5.bmp");
    // Counting starts at _MIP2, so files 2 and 3 count; 4 is missing, and 5 behind the gap is not
    // reached.
    EXPECT_EQ(CountMipFiles("textures\\a.bmp"), 2);
    EXPECT_EQ(CountMipFiles("textures\\b.bmp"), 0);
}

} // namespace
} // namespace util2dtest
