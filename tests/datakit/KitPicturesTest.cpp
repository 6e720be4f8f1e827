#include "tests/support/FixtureFolder.h"
#include "tests/support/PictureOnScreen.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/BattleScreenPictures.h"
#include "tools/datakit/screens/DebriefingPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"
#include "tools/datakit/screens/ScreenPictures.h"
#include "tools/datakit/world/Hill115World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace {

// Every picture the kit writes for the screens, by its file name.
std::map<std::string, Picture> WrittenPictures() {
    std::map<std::string, Picture> pictures;
    for (NamedPicture& file : ScreenPictureFiles()) {
        pictures.emplace(std::move(file.file), std::move(file.picture));
    }
    return pictures;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The default data set holds each screen picture as the kit paints it; the front end's and the toolbar's at the sizes
// the screens place them at.
TEST(KitPicturesTest, TheDataSetHoldsEachScreenPictureAtItsSize) {
    const testsupport::FixtureFolder folder;
    folder.WriteDefaultDataSet();
    const std::map<std::string, Picture> pictures = WrittenPictures();
    for (const auto& [file, picture] : pictures) {
        EXPECT_EQ(FileBytes(folder.PathOf(file)), Bmp24File(picture)) << file;
    }
    struct Size {
        std::string file;
        std::int32_t width;
        std::int32_t height;
    };
    std::vector<Size> sizes{{kToolbarStripFile, kToolbarCells * kToolbarCellSide, kToolbarCellSide},
                            {"menus/debriefing/allied_major_victory.bmp", kResultPictureWidth, kResultPictureHeight},
                            {"menus/gizmos/camp_ops_plate.bmp", kCutPictureWidth, kCutPictureHeight}};
    for (const char* off : kToolbarOffFiles) {
        sizes.push_back({off, kToolbarCellSide, kToolbarCellSide});
    }
    for (const InterfacePicture& entry : InterfacePictures()) {
        sizes.push_back({entry.file, entry.width, entry.height});
    }
    for (const Size& size : sizes) {
        const auto found = pictures.find(size.file);
        ASSERT_NE(found, pictures.end()) << size.file;
        EXPECT_EQ(found->second.Width(), size.width) << size.file;
        EXPECT_EQ(found->second.Height(), size.height) << size.file;
    }
}

// One writer per picture file: a second one would silently replace the first one's picture.
TEST(KitPicturesTest, EachPictureFileHasOneWriter) {
    std::set<std::string> files;
    for (const NamedPicture& file : ScreenPictureFiles()) {
        EXPECT_TRUE(files.insert(file.file).second) << file.file;
    }
}

// The picture drawn alone at the top-left corner of a black screen.
std::vector<std::uint32_t> ScreenShowing(const Picture& picture) {
    constexpr std::int32_t kWidth = 1024;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kWidth) * 768, 0);
    for (std::int32_t y = 0; y < std::min(picture.Height(), 768); ++y) {
        for (std::int32_t x = 0; x < std::min(picture.Width(), kWidth); ++x) {
            screen[static_cast<std::size_t>(y) * kWidth + x] = picture.At(x, y);
        }
    }
    return screen;
}

// Whether two pictures share one look by design: the editor's location tools of a side (major and minor), which the
// screen never shows together, and the medals Canada's soldiers share with the British.
bool TwinsByDesign(const std::string& a, const std::string& b) {
    const auto same = [](std::string name) {
        for (const auto& [from, to] : {std::pair{"vl_a2", "vl_a1"}, std::pair{"vl_x2", "vl_x1"},
                                       std::pair{"vl_n2", "vl_n1"}, std::pair{"medals/ca_", "medals/br_"}}) {
            if (const std::size_t at = name.find(from); at != std::string::npos) {
                name.replace(at, std::string(from).size(), to);
            }
        }
        return name;
    };
    return same(a) == same(b);
}

// Tests find a picture on the screen by its own art: no two pictures of one size pass for each other.
TEST(KitPicturesTest, ThePicturesAreToldApartByTheirOwnArt) {
    const std::map<std::string, Picture> pictures = WrittenPictures();
    for (auto shown = pictures.begin(); shown != pictures.end(); ++shown) {
        const std::vector<std::uint32_t> screen = ScreenShowing(shown->second);
        EXPECT_TRUE(testsupport::PictureShown(screen, shown->first, {})) << shown->first << " found where drawn";
        for (auto other = pictures.begin(); other != pictures.end(); ++other) {
            if (other == shown || other->second.Width() != shown->second.Width() ||
                other->second.Height() != shown->second.Height() || TwinsByDesign(shown->first, other->first)) {
                continue;
            }
            EXPECT_FALSE(testsupport::PictureShown(screen, other->first, {}))
                << other->first << " passes for " << shown->first;
        }
    }
}

// A control's lit picture is told apart from the look of the same control at rest on its page.
TEST(KitPicturesTest, LitControlsDifferFromTheirPagesAtRest) {
    const struct {
        const char* lit;
        const char* page;
        testsupport::PicturePart atRest;
    } cases[] = {
        {"menus/gizmos/green_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {201, 666, 290, 704}},
        {"menus/gizmos/brown_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {867, 666, 956, 704}},
        {"menus/gizmos/minus_down.bmp", "menus/options/optionsscreen_tavo.bmp", {97, 617, 121, 643}},
        {"menus/gizmos/back_arrow.bmp", "menus/options/optionsscreen_tavo.bmp", {269, 665, 351, 708}},
        {"menus/gizmos/next_button.bmp", "menus/taskforce/task_force_selection_tavo.bmp", {669, 665, 751, 708}},
    };
    const std::map<std::string, Picture> pictures = WrittenPictures();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit);
        const Picture& page = pictures.at(c.page);
        const Picture& lit = pictures.at(c.lit);
        const std::vector<std::uint32_t> screen = ScreenShowing(page);
        EXPECT_GE(testsupport::ShareShown(screen, page, {}, c.atRest), 0.99);
        EXPECT_LT(testsupport::ShareShown(screen, lit, {c.atRest.left, c.atRest.top, 1}), 0.85);
    }
}

// The rows of the rectangle from the first to the last that hold a pixel of the ink at full cover; 0 when none does.
std::int32_t InkHeight(const Picture& picture, const testsupport::PicturePart& rect, std::uint32_t ink) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            if (picture.At(x, y) == ink) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// The side switches' words stand as tall at rest on their page as lit: the chosen side's word beside the other's,
// whichever side is chosen, stand in one size.
TEST(KitPicturesTest, TheSideSwitchesWordsStandInOneSize) {
    constexpr testsupport::PicturePart kAllies{72, 258, 144, 333};
    constexpr testsupport::PicturePart kAxis{167, 258, 242, 333};
    const std::map<std::string, Picture> pictures = WrittenPictures();
    const Picture& alliesLit = pictures.at("menus/gizmos/ss_allies.bmp");
    const Picture& axisLit = pictures.at("menus/gizmos/ss_axis.bmp");
    const std::int32_t litHeight = InkHeight(alliesLit, {0, 0, alliesLit.Width(), alliesLit.Height()}, kButtonLabelInk);
    ASSERT_GT(litHeight, 0);
    EXPECT_EQ(InkHeight(axisLit, {0, 0, axisLit.Width(), axisLit.Height()}, kButtonLabelInk), litHeight);
    for (const char* page : {"menus/taskforce/task_force_selection_tavo.bmp", kMissionPageFile}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(InkHeight(pictures.at(page), kAllies, kButtonLabelInk), litHeight) << "ALLIES at rest";
        EXPECT_EQ(InkHeight(pictures.at(page), kAxis, kButtonLabelInk), litHeight) << "AXIS at rest";
    }
}

// The mean colour of the rectangle's pixels left of its middle, where a button's face shows beside its word.
std::array<std::int32_t, 3> FaceColour(const Picture& picture, const testsupport::PicturePart& rect) {
    std::array<std::int32_t, 3> sums{};
    std::int32_t count = 0;
    for (std::int32_t y = rect.top + 6; y < rect.bottom - 6; ++y) {
        for (std::int32_t x = rect.left + 4; x < rect.left + 12; ++x) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
                sums[channel] += static_cast<std::int32_t>(picture.At(x, y) >> (16 - 8 * channel) & 0xFF);
            }
            ++count;
        }
    }
    for (std::int32_t& sum : sums) {
        sum /= count;
    }
    return sums;
}

// A lit control shows the control the page shows at rest, lit: its face's hue (the order of its channels) kept and
// brighter. Back and Next light so on every page that has them, the pages' other controls, the debriefing plate's
// buttons and the roster's switches and arrows likewise.
TEST(KitPicturesTest, ALitControlIsThePagesControlLit) {
    const std::string strategic = "menus/strategic/strat_screen.bmp";
    const std::string mission = kMissionPageFile;
    const std::string debriefing = kDebriefingPageFile;
    constexpr testsupport::PicturePart kLeftHalf{0, 0, kCutPictureWidth / 2, kCutPictureHeight};
    constexpr testsupport::PicturePart kRightHalf{kCutPictureWidth / 2, 0, kCutPictureWidth, kCutPictureHeight};
    const std::string plate = "menus/gizmos/camp_ops_plate.bmp";
    const std::string roster = "menus/soldierdetail/soldier_detail_tavo.bmp";
    const struct {
        std::string lit;
        std::string page;
        testsupport::PicturePart atRest;
        // The part of the lit picture the control shows; all of it when empty.
        testsupport::PicturePart litPart{};
    } cases[] = {
        {"menus/gizmos/green_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {201, 666, 290, 704}},
        {"menus/gizmos/blue_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {332, 666, 421, 704}},
        {"menus/gizmos/grey_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {465, 666, 554, 704}},
        {"menus/gizmos/yellow_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {599, 666, 688, 704}},
        {"menus/gizmos/red_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {733, 666, 822, 704}},
        {"menus/gizmos/brown_button.bmp", "menus/mainmenu/main_screen_tavo.bmp", {867, 666, 956, 704}},
        {"menus/gizmos/minus_down.bmp", "menus/options/optionsscreen_tavo.bmp", {97, 617, 121, 643}},
        {"menus/gizmos/plus_down.bmp", "menus/options/optionsscreen_tavo.bmp", {185, 618, 209, 643}},
        {"menus/gizmos/minus_down.bmp", mission, {94, 611, 118, 637}},
        {"menus/gizmos/plus_down.bmp", mission, {182, 612, 206, 637}},
        {"menus/gizmos/back_arrow.bmp", "menus/options/optionsscreen_tavo.bmp", {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", "menus/taskforce/task_force_selection_tavo.bmp", {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", kMultiplayerPageFile, {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", "menus/multiplayer/multiplayer_host_tavo.bmp", {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", "menus/multiplayer/multiplayer_join_tavo.bmp", {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", roster, {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", mission, {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", strategic, {269, 665, 351, 708}},
        {"menus/gizmos/back_arrow.bmp", "menus/mapscreen/map_screen.bmp", {12, 11, 94, 54}},
        {"menus/gizmos/next_button.bmp", "menus/taskforce/task_force_selection_tavo.bmp", {669, 665, 751, 708}},
        {"menus/gizmos/next_button.bmp", kMultiplayerPageFile, {669, 665, 751, 708}},
        {"menus/gizmos/next_button.bmp", "menus/multiplayer/multiplayer_host_tavo.bmp", {669, 665, 751, 708}},
        {"menus/gizmos/next_button.bmp", mission, {669, 665, 751, 708}},
        {"menus/gizmos/next_button.bmp", strategic, {669, 665, 751, 708}},
        {"menus/gizmos/scroll_arrow_up.bmp", "menus/mapscreen/map_screen.bmp", {170, 89, 195, 125}},
        {"menus/gizmos/editor_but_1.bmp", strategic, {569, 230, 613, 251}},
        // The round buttons' picture shows the editor's tab chosen.
        {"menus/gizmos/editor_but_2.bmp", "menus/editor/editor_screen_tavo.bmp", {145, 22, 163, 41}},
        {"menus/gizmos/save_1.bmp", mission, {630, 191, 701, 244}},
        {"menus/gizmos/to_sd.bmp", debriefing, {234, 666, 315, 704}},
        {"menus/gizmos/to_ms.bmp", debriefing, {709, 666, 790, 704}},
        {"menus/gizmos/side_selection_0.bmp", roster, {800, 180, 850, 229}},
        {"menus/gizmos/side_selection_1.bmp", roster, {868, 180, 918, 229}},
        {"menus/gizmos/scroll_arrow_l.bmp", roster, {64, 400, 99, 428}},
        {"menus/gizmos/scroll_arrow_r.bmp", roster, {101, 400, 136, 428}},
        {"menus/gizmos/scroll_arrow_up.bmp", roster, {981, 496, 1006, 532}},
        {"menus/gizmos/scroll_arrow_down.bmp", roster, {981, 534, 1006, 570}},
        // The plate's buttons light with their halves of their pictures.
        {"menus/gizmos/save_game_ds.bmp", plate, kLeftHalf, kLeftHalf},
        {"menus/gizmos/next_battle_ds.bmp", plate, kRightHalf, kRightHalf},
    };
    const std::map<std::string, Picture> pictures = WrittenPictures();
    const auto order = [](const std::array<std::int32_t, 3>& face) {
        std::array<std::size_t, 3> channels{0, 1, 2};
        std::stable_sort(channels.begin(), channels.end(),
                         [&](std::size_t a, std::size_t b) { return face[a] > face[b]; });
        return channels;
    };
    std::set<std::array<std::int32_t, 3>> backAndNextAtRest;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit + " on " + c.page);
        const Picture& lit = pictures.at(c.lit);
        const bool whole = c.litPart.right == 0;
        const std::array<std::int32_t, 3> litFace =
            FaceColour(lit, whole ? testsupport::PicturePart{0, 0, lit.Width(), lit.Height()} : c.litPart);
        const std::array<std::int32_t, 3> atRest = FaceColour(pictures.at(c.page), c.atRest);
        EXPECT_EQ(order(litFace), order(atRest));
        EXPECT_GT(litFace[0] + litFace[1] + litFace[2], atRest[0] + atRest[1] + atRest[2]);
        if (c.lit == "menus/gizmos/back_arrow.bmp" || c.lit == "menus/gizmos/next_button.bmp") {
            backAndNextAtRest.insert(atRest);
        }
    }
    EXPECT_EQ(backAndNextAtRest.size(), 1U) << "Back and Next look alike at rest on every page";
}

// Whether the picture's pixels of the ink in the rectangle are exactly those the word, set in the rectangle by
// `paint` on a blank picture of the same size, would ink.
template <typename Paint>
bool ShowsWord(const Picture& picture, const testsupport::PicturePart& rect, std::uint32_t ink, Paint paint) {
    Picture alone(picture.Width(), picture.Height(), ~ink & 0xFFFFFF);
    paint(alone);
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            if ((alone.At(x, y) == ink) != (picture.At(x, y) == ink)) {
                return false;
            }
        }
    }
    return true;
}

// The words that say what a figure or a window is: the editor's total under the task force, which is given at no
// cost, is what the force is worth; the save pop-up, through which the debriefing saves a game and the editor a
// battle, names neither.
TEST(KitPicturesTest, WordsSayWhatTheirFiguresAndWindowsAre) {
    const std::map<std::string, Picture> pictures = WrittenPictures();
    const Picture& editor = pictures.at("menus/editor/editor_screen_tavo.bmp");
    EXPECT_TRUE(ShowsWord(editor, {176, 708, 292, 720}, kButtonLabelInk, [](Picture& page) {
        page.Label(180, 711, "VALUE", kButtonLabelInk);
    })) << "the force's total";
    const Picture& window = pictures.at("menus/common/savegame_window_tavo.bmp");
    EXPECT_TRUE(ShowsWord(window, {0, 4, window.Width(), 44}, kButtonLabelInk, [](Picture& picture) {
        CentredLabel(picture, {0, 8, picture.Width(), 40}, "SAVE AS", kButtonLabelInk, 2);
    })) << "the save window's title";
}

// A message box's button word stands on its button alone: a title "OK" over "The host has left the game." reads as
// part of the message. The title bars of the boxes with a button carry no word.
TEST(KitPicturesTest, AMessageBoxsButtonWordIsOnItsButtonOnly) {
    const std::map<std::string, Picture> pictures = WrittenPictures();
    for (const char* file : {"menus/common/ok_window_tavo.bmp", "menus/common/cancel_window_tavo.bmp"}) {
        SCOPED_TRACE(file);
        const Picture& window = pictures.at(file);
        std::int32_t titleInk = 0;
        std::int32_t buttonInk = 0;
        for (std::int32_t y = 0; y < window.Height(); ++y) {
            for (std::int32_t x = 0; x < window.Width(); ++x) {
                const bool ink = window.At(x, y) == kButtonLabelInk;
                titleInk += ink && y < 18 ? 1 : 0;
                buttonInk += ink && y >= 119 ? 1 : 0;
            }
        }
        EXPECT_EQ(titleInk, 0);
        EXPECT_GT(buttonInk, 0);
    }
}

// Whether the picture shows the text in the kit's capitals at that scale anywhere: every pixel of its letters in one
// colour, the gaps between them in others.
bool ShowsLabel(const Picture& picture, const std::string& text, std::int32_t scale) {
    Picture pattern(LabelWidth(text, scale), 7 * scale);
    pattern.Label(0, 0, text, 1, scale);
    // Offsets into the picture's rows of the pattern's ink and gaps.
    std::vector<std::size_t> ink;
    std::vector<std::size_t> gaps;
    const auto width = static_cast<std::size_t>(picture.Width());
    for (std::int32_t y = 0; y < pattern.Height(); ++y) {
        for (std::int32_t x = 0; x < pattern.Width(); ++x) {
            (pattern.At(x, y) != 0 ? ink : gaps).push_back(static_cast<std::size_t>(y) * width + x);
        }
    }
    const std::uint32_t* pixels = picture.Pixels().data();
    for (std::int32_t top = 0; top + pattern.Height() <= picture.Height(); ++top) {
        for (std::int32_t left = 0; left + pattern.Width() <= picture.Width(); ++left) {
            const std::uint32_t* at = pixels + static_cast<std::size_t>(top) * width + left;
            const std::uint32_t colour = at[ink[0]];
            // Flat ground, the most of any picture, fails at once.
            if (at[gaps[0]] == colour) {
                continue;
            }
            std::size_t k = 1;
            while (k < ink.size() && at[ink[k]] == colour) {
                ++k;
            }
            if (k < ink.size()) {
                continue;
            }
            k = 0;
            while (k < gaps.size() && at[gaps[k]] != colour) {
                ++k;
            }
            if (k == gaps.size()) {
                return true;
            }
        }
    }
    return false;
}

// Nothing a player sees is there for the tests: no picture is labelled with its size.
TEST(KitPicturesTest, NoPictureCarriesALabelOfItsSize) {
    for (const auto& [file, picture] : WrittenPictures()) {
        const std::string size = std::to_string(picture.Width()) + "X" + std::to_string(picture.Height());
        for (const std::int32_t scale : {1, 2}) {
            EXPECT_FALSE(ShowsLabel(picture, size, scale)) << file << " shows " << size;
        }
    }
}

// Whether the picture shows the text at scale 1 with no letter of the kit's capitals before or after it.
bool ShowsLabelAlone(const Picture& picture, const std::string& text) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (ShowsLabel(picture, letter + text, 1) || ShowsLabel(picture, text + letter, 1)) {
            return false;
        }
    }
    return ShowsLabel(picture, text, 1);
}

// A group type shows one tag wherever it is drawn: its icon on the bottom panel and the soldier roster (the picture of
// the type's icon number) and on the overlay map (the picture of its icon name) carry the same tag.
TEST(KitPicturesTest, AGroupTypesIconsShowOneTag) {
    constexpr std::size_t kIconNumberColumn = 7;
    constexpr std::size_t kIconNameColumn = 30;
    const std::map<std::string, Picture> pictures = WrittenPictures();
    for (const Side side : {Side::Allied, Side::German}) {
        const std::int32_t sideIndex = side == Side::Allied ? 0 : 1;
        const std::vector<DataRow> types = SampleGroups(side);
        ASSERT_EQ(types.size(), static_cast<std::size_t>(kSampleGroupTypes));
        for (std::size_t type = 0; type < types.size(); ++type) {
            const std::vector<std::string>& fields = types[type].Fields();
            const std::string tag = SampleGroupTag(side, type);
            SCOPED_TRACE(fields[0] + " shows " + tag);
            EXPECT_TRUE(ShowsLabelAlone(pictures.at(GroupIconFile(sideIndex, fields[kIconNumberColumn])), tag))
                << "on the panel";
            EXPECT_TRUE(ShowsLabelAlone(pictures.at(GroupIconFile(sideIndex, fields[kIconNameColumn])), tag))
                << "on the overlay map";
        }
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
        const Picture map = Hill108MapPicture(side);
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
        const Picture map = Hill115MapPicture(side);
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
