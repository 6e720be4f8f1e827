#include "ai/PlayerManager.h"
#include "battle/records/GroupTypes.h"
#include "gamedata/DatabaseLookups.h"
#include "screens/SoldierDetailScreen.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/RosterPictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace screens::test {
namespace {

using enginetest::PixelAt;
using platform::d3d::testing::ColourNear;

// The textures keep 5 or 6 bits of each channel.
constexpr int kTextureTolerance = 8;
// The dark line round every button of the kit.
constexpr std::uint32_t kButtonOutline = 0x101008;
constexpr int kFadePasses = 20;
constexpr std::int32_t kRowLeft = 214;
constexpr std::int32_t kFirstRowTop = 253;
constexpr std::int32_t kRowStep = 31;

// The roster over a battle of the data kit's data set, drawn in the engine's frame with the kit's pictures and the
// default fonts, as the game draws it.
class SoldierDetailGlTest : public battletest::BattleTest {
protected:
    SoldierDetailGlTest() {
        worldtest::Rig();
        RVI::thePlayerManager->CreatePlayers();
        RVI::thePlayerManager->SetupSinglePlayer();
        QN_Util::DefaultFontSmallBold = QN_Util::Font2::Load("Tahoma", 5, QN_Util::Font2::kStyleBold);
        QN_Util::DefaultFontLargeBold = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStyleBold);
    }
    ~SoldierDetailGlTest() override {
        rig_.stack.ShutDown();
        screen_.Unload();
        RVI::thePlayerManager->ClearPlayers();
        QN_Util::DefaultFontSmallBold.Reset();
        QN_Util::DefaultFontLargeBold.Reset();
    }

    // Whether the kit's picture of the file shows with its top-left corner at (x, y).
    bool Shows(std::int32_t x, std::int32_t y, std::string_view file) const {
        return ShowsPicture(pixels_, file, x, y);
    }
    // Whether the pixel shows a bar of the colour: its block's colour runs down the middle of the bar.
    bool Block(std::int32_t x, std::int32_t y, std::uint32_t colour) const {
        return ColourNear(PixelAt(pixels_, x, y), colour, kTextureTolerance);
    }
    // Pixels whose green is above (light) or below (dark) the level in the box: white or black text.
    std::int32_t Ink(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, bool light) const {
        std::int32_t ink = 0;
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x) {
                const std::uint32_t green = PixelAt(pixels_, x, y) >> 8 & 0xFF;
                ink += (light ? green > 0xC0 : green < 0x50) ? 1 : 0;
            }
        }
        return ink;
    }

    ScreenRig rig_;
    SoldierDetailScreen screen_;
    std::vector<std::uint32_t> pixels_;
};

// The page, the selected US group's flag and frame, its highest medal in the case, the first man's two ribbons, his
// full green state bar, a risen rating in blue and a steady one in green, the wounded second man's half red state bar,
// the kills in white in their wells and the stock of the picked kind in black on the medal.
TEST_F(SoldierDetailGlTest, TheRosterShowsBarsRibbonsAndTheMedal) {
    ASSERT_TRUE(QN_Util::DefaultFontSmallBold);
    battle::full_group& group = NewGroup(0);
    group.type_index = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
    ASSERT_EQ((*battle::group_type(group.type_index))[RV_GameSystem::group_slot::kNation], 0);
    NewTeam(group, 2, battletest::kRifleman);
    battle::soldier& first = *group.first_soldier;
    battle::soldier& second = *first.next_in_group;
    for (battle::soldier* man : {&first, &second}) {
        man->identity.side = 0;
        man->identity.nationality = 0;
        man->facts.ratings = {2, 500, 500, 500, 500, 999, 999, 500};
        man->facts.gains = {};
    }
    first.life_state = 1;
    first.facts.gains[4] = 30;
    first.facts.medals[0] = 1;
    first.facts.medals[5] = 1;
    first.facts.action_counts = {0, 0, 0, 8, 0};
    second.life_state = 2;
    Battle().award_medal(0, battle::kNone, 0, true);
    screen_.Load();
    rig_.stack.Open(&screen_, 0);
    rig_.Passes(kFadePasses);
    pixels_ = DrawWindowFrame(rig_.stack);

    EXPECT_TRUE(Shows(0, 0, "menus/soldierdetail/soldier_detail_tavo.bmp"));
    EXPECT_TRUE(Shows(930, 463, "menus/gizmos/us_flag.bmp")) << "the group's flag";
    EXPECT_TRUE(Shows(801, 250, datakit::kSelectorFile)) << "the frame on the first cell";
    EXPECT_TRUE(ShowsPicture(pixels_, "menus/soldierdetail/stats_field.bmp", kRowLeft, kFirstRowTop, {0, 0, 440, 3}))
        << "the row's top edge, above its words, bars and ribbons";
    EXPECT_TRUE(Shows(30, 251, "menus/medals/a_moh.bmp")) << "the highest kind picked at opening";
    EXPECT_TRUE(Shows(kRowLeft + 455, kFirstRowTop + 4, "menus/medals/mini_moh.bmp"));
    EXPECT_TRUE(Shows(kRowLeft + 472, kFirstRowTop + 4, "menus/medals/mini_ph.bmp"));
    const std::int32_t barTop = kFirstRowTop + 3;
    EXPECT_TRUE(Block(kRowLeft + 134, barTop + 1, datakit::kGreenBarColour)) << "fit: the state bar full";
    EXPECT_TRUE(Block(kRowLeft + 160, barTop + 1, datakit::kBlueBarColour)) << "a risen rating";
    EXPECT_TRUE(Block(kRowLeft + 264, barTop + 1, datakit::kGreenBarColour)) << "the steady rating";
    const std::int32_t secondBottom = kFirstRowTop + kRowStep + 25;
    EXPECT_TRUE(Block(kRowLeft + 134, secondBottom - 3, datakit::kRedBarColour)) << "wounded: half a red bar";
    EXPECT_FALSE(Block(kRowLeft + 134, secondBottom - 18, datakit::kRedBarColour));
    EXPECT_GT(Ink(kRowLeft + 330, kFirstRowTop + 4, kRowLeft + 362, kFirstRowTop + 24, true), 3) << "8 kills";
    EXPECT_GT(Ink(33, 376, 69, 394, false), 3) << "the stock's 1 in black on the medal's plate";
}

// Each control is seen where it rests, a button with its dark outline round its rectangle and its mark in light
// ink: both side switches (the shown side's lit), the medal-kind arrows under the medal and the description's scroll
// arrows beside the group's card.
TEST_F(SoldierDetailGlTest, EachControlIsSeenAtRest) {
    screen_.Load();
    rig_.stack.Open(&screen_, 0);
    rig_.Passes(kFadePasses);
    pixels_ = DrawWindowFrame(rig_.stack);
    const std::pair<std::size_t, const char*> controls[] = {{0, "the Allied switch"},  {1, "the Axis switch"},
                                                            {2, "the lower medal"},    {3, "the higher medal"},
                                                            {5, "the description up"}, {6, "the description down"}};
    for (const auto& [index, name] : controls) {
        const QN_UI::GadgetRect rect = screen_.GetGadget(index)->rect;
        std::int32_t edge = 0;
        std::int32_t outline = 0;
        const auto onEdge = [&](std::int32_t x, std::int32_t y) {
            ++edge;
            outline += ColourNear(PixelAt(pixels_, x, y), kButtonOutline, kTextureTolerance) ? 1 : 0;
        };
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            onEdge(x, rect.top);
            onEdge(x, rect.bottom - 1);
        }
        for (std::int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
            onEdge(rect.left, y);
            onEdge(rect.right - 1, y);
        }
        EXPECT_GT(outline, edge * 9 / 10) << name << "'s outline";
        EXPECT_GT(Ink(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2, true), 10) << name << "'s mark";
    }
}

} // namespace
} // namespace screens::test
