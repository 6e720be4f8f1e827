#include "tests/support/FixtureFolder.h"
#include "tools/datakit/BattleMapPictures.h"
#include "tools/datakit/BattlePopUpPictures.h"
#include "tools/datakit/BattleScreenPictures.h"
#include "tools/datakit/BmpWriter.h"
#include "tools/datakit/DebriefingPictures.h"
#include "tools/datakit/EditorPictures.h"
#include "tools/datakit/FrontEndGizmoPictures.h"
#include "tools/datakit/Hill115World.h"
#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/LobbyPictures.h"
#include "tools/datakit/MissionSelectionPictures.h"
#include "tools/datakit/MultiplayerChoicePictures.h"
#include "tools/datakit/PanelPictures.h"
#include "tools/datakit/RosterPictures.h"
#include "tools/datakit/StrategicPictures.h"
#include "tools/datakit/TaskForcePictures.h"
#include "tools/datakit/TrainingPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace {

// A picture file of the data set with the key block a test finds it by: the block's rectangle and colour.
struct KeyedFile {
    std::string file;
    std::int32_t width;
    std::int32_t height;
    PictureRect key;
    std::uint32_t colour;
    // A second key block of a picture listed before (the other half of a cut button).
    bool secondKey = false;
};

std::vector<KeyedFile> KeyedFiles() {
    std::vector<KeyedFile> files;
    for (const InterfacePicture& entry : InterfacePictures()) {
        files.push_back({entry.file, entry.width, entry.height, KeyBlockOf(entry.width, entry.height), entry.colour});
    }
    const PictureRect cellKey = KeyBlockOf(kToolbarCellSide, kToolbarCellSide);
    for (std::size_t cell = 0; cell < kToolbarOnKeys.size(); ++cell) {
        const auto left = static_cast<std::int32_t>(cell) * kToolbarCellSide;
        files.push_back({kToolbarStripFile,
                         kToolbarCells * kToolbarCellSide,
                         kToolbarCellSide,
                         {left + cellKey.left, cellKey.top, left + cellKey.right, cellKey.bottom},
                         kToolbarOnKeys[cell]});
        files.push_back({kToolbarOffFiles[cell], kToolbarCellSide, kToolbarCellSide, cellKey, kToolbarOffKeys[cell]});
    }
    for (const KeyedPicture& file : BattlePopUpPictureFiles()) {
        const std::int32_t width = file.picture.Width();
        const std::int32_t height = file.picture.Height();
        files.push_back({file.file, width, height, KeyBlockOf(width, height), file.key});
    }
    for (const MapPictureFile& file : BattleMapPictureFiles()) {
        files.push_back({file.name, file.picture.Width(), file.picture.Height(), file.keyBlock, file.key});
    }
    for (const std::vector<KeyedPicture>& group :
         {PanelPictureFiles(), MissionSelectionPictureFiles(), StrategicPictureFiles(), TaskForcePictureFiles(),
          FrontEndGizmoPictureFiles(), DebriefingPictureFiles(), RosterPictureFiles(), EditorPictureFiles(),
          TrainingPictureFiles(), LobbyPictureFiles(), MultiplayerChoicePictureFiles()}) {
        for (const KeyedPicture& keyed : group) {
            const std::int32_t width = keyed.picture.Width();
            const std::int32_t height = keyed.picture.Height();
            files.push_back({keyed.file, width, height, KeyBlockOf(width, height), keyed.key});
        }
    }
    // The right halves the next-battle button cuts, and the save button leaves.
    const PictureRect halfKey = KeyBlockOf(kCutPictureWidth / 2, kCutPictureHeight);
    const PictureRect rightKey{halfKey.left + kCutPictureWidth / 2, halfKey.top, halfKey.right + kCutPictureWidth / 2,
                               halfKey.bottom};
    files.push_back({"menus/gizmos/next_battle_ds.bmp", kCutPictureWidth, kCutPictureHeight, rightKey,
                     kNextBattleHalfKeys[1], true});
    files.push_back(
        {"menus/gizmos/save_game_ds.bmp", kCutPictureWidth, kCutPictureHeight, rightKey, kSaveGameHalfKeys[1], true});
    return files;
}

std::string Describe(const KeyedFile& keyed) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06X", keyed.colour);
    return keyed.file + " key " + colour;
}

// Every picture the kit writes, by its file name.
std::map<std::string, Picture> WrittenPictures() {
    std::map<std::string, Picture> pictures;
    for (const InterfacePicture& entry : InterfacePictures()) {
        pictures.emplace(entry.file, InterfacePictureOf(entry));
    }
    for (PictureFileSample& file : BattleScreenPictureFiles()) {
        pictures.emplace(std::move(file.name), std::move(file.picture));
    }
    for (KeyedPicture& file : BattlePopUpPictureFiles()) {
        pictures.emplace(std::move(file.file), std::move(file.picture));
    }
    for (MapPictureFile& file : BattleMapPictureFiles()) {
        pictures.emplace(std::move(file.name), std::move(file.picture));
    }
    for (std::vector<KeyedPicture> group :
         {PanelPictureFiles(), MissionSelectionPictureFiles(), StrategicPictureFiles(), TaskForcePictureFiles(),
          FrontEndGizmoPictureFiles(), DebriefingPictureFiles(), RosterPictureFiles(), EditorPictureFiles(),
          TrainingPictureFiles(), LobbyPictureFiles(), MultiplayerChoicePictureFiles()}) {
        for (KeyedPicture& file : group) {
            pictures.emplace(std::move(file.file), std::move(file.picture));
        }
    }
    return pictures;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The default data set holds each picture as the kit paints it, at its size, its key block whole in its colour.
TEST(KitPicturesTest, TheDataSetHoldsEachPictureWithItsKeyBlock) {
    const testsupport::FixtureFolder folder;
    folder.WriteDefaultDataSet();
    const std::map<std::string, Picture> pictures = WrittenPictures();
    for (const KeyedFile& keyed : KeyedFiles()) {
        SCOPED_TRACE(Describe(keyed));
        const auto written = pictures.find(keyed.file);
        ASSERT_NE(written, pictures.end());
        const Picture& picture = written->second;
        EXPECT_EQ(FileBytes(folder.PathOf(keyed.file)), Bmp24File(picture));
        EXPECT_EQ(picture.Width(), keyed.width);
        EXPECT_EQ(picture.Height(), keyed.height);
        std::int32_t wrong = 0;
        for (std::int32_t y = keyed.key.top; y < keyed.key.bottom; ++y) {
            for (std::int32_t x = keyed.key.left; x < keyed.key.right; ++x) {
                wrong += picture.At(x, y) != keyed.colour ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels of the key block in another colour";
    }
}

// No two pictures, and no two cells of the toolbar, share a key colour, nor with the pages' controls at rest.
TEST(KitPicturesTest, EachKeyColourBelongsToOnePicture) {
    std::set<std::uint32_t> colours = {kMenuButtonAtRest,        kOptionsControlAtRest,    kMissionControlAtRest,
                                       kTaskForceControlAtRest,  kDebriefingControlAtRest, kTrainingControlAtRest,
                                       kMultiplayerControlAtRest};
    for (const KeyedFile& keyed : KeyedFiles()) {
        EXPECT_TRUE(colours.insert(keyed.colour).second) << Describe(keyed);
    }
}

// One writer per picture file: a second one would silently replace the first one's picture and key.
TEST(KitPicturesTest, EachPictureFileHasOneWriter) {
    std::map<std::string, std::uint32_t> writers;
    for (const KeyedFile& keyed : KeyedFiles()) {
        if (keyed.file == kToolbarStripFile || keyed.secondKey) {
            continue;
        }
        const auto [earlier, first] = writers.emplace(keyed.file, keyed.colour);
        EXPECT_TRUE(first) << Describe(keyed) << " and key " << std::hex << earlier->second;
    }
}

// The operation map's markers have the sizes of their places (results 29 x 31, the battle to come 43 x 43) and
// black corners the screen lets the map through; the five nations' flags fill the nationality box, 32 x 19; the
// worlds' maps fill the editor's map square, 534 x 534, and the jump map's, 180 x 180.
TEST(KitPicturesTest, PicturesHaveTheirPlacesSizes) {
    const std::map<std::string, Picture> pictures = WrittenPictures();
    const struct {
        const char* file;
        std::int32_t width;
        std::int32_t height;
        bool blackCorner;
    } cases[] = {
        {"menus/gizmos/allied_marker.bmp", 29, 31, true},  {"menus/gizmos/draw_marker.bmp", 29, 31, true},
        {"menus/gizmos/axis_marker.bmp", 29, 31, true},    {"menus/gizmos/current_marker.bmp", 43, 43, true},
        {"menus/gizmos/us_flag.bmp", 32, 19, false},       {"menus/gizmos/british_flag.bmp", 32, 19, false},
        {"menus/gizmos/canadien_flag.bmp", 32, 19, false}, {"menus/gizmos/french_flag.bmp", 32, 19, false},
        {"menus/gizmos/german_flag.bmp", 32, 19, false},   {"menus/editor/hill 108.bmp", 534, 534, false},
        {"menus/editor/hill 115.bmp", 534, 534, false},    {"menus/jumpmaps/hill 115_jump.bmp", 180, 180, false},
    };
    for (const auto& c : cases) {
        const auto found = pictures.find(c.file);
        ASSERT_NE(found, pictures.end()) << c.file;
        EXPECT_EQ(found->second.Width(), c.width) << c.file;
        EXPECT_EQ(found->second.Height(), c.height) << c.file;
        EXPECT_EQ(found->second.At(c.width - 1, c.height - 1) == 0, c.blackCorner) << c.file;
    }
}

std::int32_t Brightness(std::uint32_t colour) {
    return static_cast<std::int32_t>((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF));
}

// Buttons are raised, lit from the top left, and carry their label in light ink.
TEST(KitPicturesTest, ButtonsAreRaisedAndLabelled) {
    for (const InterfacePicture& entry : InterfacePictures()) {
        if (entry.look != InterfaceLook::Button) {
            continue;
        }
        SCOPED_TRACE(entry.file);
        const Picture picture = InterfacePictureOf(entry);
        const std::int32_t x = entry.width - 4;
        EXPECT_GT(Brightness(picture.At(x, 2)), Brightness(picture.At(x, entry.height - 3)));
        const bool labelled =
            std::find(picture.Pixels().begin(), picture.Pixels().end(), kButtonLabelInk) != picture.Pixels().end();
        EXPECT_EQ(labelled, std::string(entry.label).size() > 0);
    }
}

// Each toolbar switch looks different switched off: its button sunk and dark.
TEST(KitPicturesTest, ToolbarSwitchesLookDifferentOff) {
    const Picture strip = ToolbarStrip();
    for (std::int32_t cell = 0; cell < kToolbarCells; ++cell) {
        const Picture off = ToolbarOffPicture(cell);
        const std::int32_t middle = kToolbarCellSide / 2;
        EXPECT_LT(Brightness(off.At(middle, 2)), Brightness(strip.At(cell * kToolbarCellSide + middle, 2)))
            << "cell " << cell;
    }
}

// The map's pixel over world (x, z) of a world 360 units square.
std::uint32_t MapAt(const Picture& map, float x, float z) {
    const auto scale = static_cast<float>(map.Width()) / 360.0f;
    return map.At(static_cast<std::int32_t>(x * scale), static_cast<std::int32_t>(z * scale));
}

bool Bluish(std::uint32_t colour) {
    return (colour & 0xFF) > (colour >> 8 & 0xFF) && (colour & 0xFF) > (colour >> 16 & 0xFF);
}

// Both map pictures show Hill 108 from above, x to the right and z down: the stream's water, the road and the house
// where the world has them, and the hilltop lighter than the meadow below it.
TEST(KitPicturesTest, TheMapsShowHill108FromAbove) {
    for (const std::int32_t side : {kJumpMapSide, kOverlayMapSide}) {
        SCOPED_TRACE(side);
        const Picture map = Hill108MapPicture(side, kJumpMapKey);
        const auto at = [&](float x, float z) { return MapAt(map, x, z); };
        const std::uint32_t water = at(60.0f, 305.0f);
        EXPECT_GT(water & 0xFF, water >> 8 & 0xFF);
        const std::uint32_t road = at(180.0f, 60.0f);
        EXPECT_GT(road >> 16 & 0xFF, road & 0xFF);
        const std::uint32_t house = at(245.0f, 75.0f);
        EXPECT_GT(house >> 16 & 0xFF, house >> 8 & 0xFF);
        EXPECT_GT(Brightness(at(150.0f, 170.0f)), Brightness(at(330.0f, 250.0f)));
    }
}

// Both map pictures show Hill 115 from above: the stream's water winding down the valley, the road through the ford,
// the farmhouse, and the crest lighter than the valley's floor beside the stream.
TEST(KitPicturesTest, TheMapsShowHill115FromAbove) {
    for (const std::int32_t side : {kJumpMapSide, kOverlayMapSide}) {
        SCOPED_TRACE(side);
        const Picture map = Hill115MapPicture(side, kHill115JumpMapKey);
        const auto at = [&](float x, float z) { return MapAt(map, x, z); };
        for (const float z : {40.0f, 130.0f, 300.0f}) {
            EXPECT_TRUE(Bluish(at(Hill115StreamX(z), z))) << "the stream at z " << z;
            EXPECT_FALSE(Bluish(at(Hill115StreamX(z) + 30.0f, z))) << "its bank at z " << z;
        }
        for (const float x : {50.0f, Hill115StreamX(kHill115RoadZ), 330.0f}) {
            const std::uint32_t road = at(x, kHill115RoadZ);
            EXPECT_GT(road >> 16 & 0xFF, road & 0xFF) << "the road at x " << x;
        }
        const std::uint32_t house = at(kHill115Houses[0][0], kHill115Houses[0][1]);
        EXPECT_GT(house >> 16 & 0xFF, house >> 8 & 0xFF);
        EXPECT_GT(Brightness(at(kHill115Crest[0], kHill115Crest[1])),
                  Brightness(at(Hill115StreamX(80.0f) + 12.0f, 80.0f)));
    }
}

} // namespace
} // namespace datakit
