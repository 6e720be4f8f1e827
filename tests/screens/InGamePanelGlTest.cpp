#include "battle/CurrentSelection.h"
#include "battle/records/GroupMorale.h"
#include "engine/core/camera/Camera.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "net/NetManager.h"
#include "screens/InGamePanel.h"
#include "screens/InGamePanelLayout.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/DarkInk.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/support/PictureOnScreen.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace screens::test {
namespace {

constexpr std::int32_t kWaitForVerticalBlank = 1;

// The bottom panel over a battle of the data kit's data set, drawn in the engine's frame with the kit's pictures and
// the bold small default font, as the game draws it.
class InGamePanelGlTest : public battletest::BattleTest {
protected:
    InGamePanelGlTest() {
        QN_Util::DefaultFontSmallBold = QN_Util::Font2::Load("Tahoma", 5, QN_Util::Font2::kStyleBold);
    }
    ~InGamePanelGlTest() override {
        panel_.Unload();
        QN_AI::CurrentSelection.Clear();
        QN_Util::DefaultFontSmallBold.Reset();
    }

    std::vector<std::uint32_t> Shown() {
        enginetest::CameraRig& rig = worldtest::Rig();
        EXPECT_TRUE(rig.Begin());
        panel_.Render();
        EXPECT_TRUE(rig.End());
        EXPECT_NE(engine::CameraShowRaster(rig.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
        return rig.Pixels();
    }
    // Whether the kit's picture of the file shows with its top-left corner at (x, y).
    static bool Shows(const std::vector<std::uint32_t>& pixels, std::int32_t x, std::int32_t y, std::string_view file,
                      testsupport::PicturePart part = {}) {
        return ShowsPicture(pixels, file, x, y, part);
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    QN_Net::NetManager manager_;
    QN_Net::ActiveManager active_{manager_};
    InGamePanel panel_;
};

// The page, a group's icon under its selector, the status light in each state, the order icon and the warning light,
// the soldiers' ranks and lights, the selection frame, the clock in black on the console's window.
TEST_F(InGamePanelGlTest, ThePanelShowsItsPicturesInEveryLightState) {
    ASSERT_TRUE(QN_Util::DefaultFontSmallBold);
    options_->localSide = 0;
    battle::full_group& group = NewGroup(0);
    group.type_index = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
    NewTeam(group, 3, battletest::kRifleman);
    battle::full_group& other = NewGroup(0);
    other.type_index = group.type_index;
    NewTeam(other, 1, battletest::kRifleman);
    group.base_strength_points = 5;
    group.strength_points = 5;
    group.first_soldier->next_in_group->facts.ratings[0] = 2;
    manager_.gameClock = 725000;
    panel_.Load();
    panel_.Update(0.0f);

    QN_Util::DefaultFontSmallBold->colour = 0xFF00FF00;
    const std::vector<std::uint32_t> first = Shown();
    EXPECT_EQ(QN_Util::DefaultFontSmallBold->colour, 0xFF00FF00u) << "the shared font's colour as it was";
    // The page's strip above its boards, which the gadgets leave bare.
    EXPECT_TRUE(Shows(first, 0, 619, "menus/ingame/ingamescreen.bmp", {0, 0, 1024, 6}));
    EXPECT_TRUE(Shows(first, 7, 629, datakit::kSelectorFile)) << "the selector";
    EXPECT_TRUE(Shows(first, 93, 629, "menus/usgroupicons/1.bmp")) << "the other group's icon";
    EXPECT_TRUE(Shows(first, 47, 629, "menus/gizmos/green_ind.bmp")) << "a fit man's pip";
    EXPECT_TRUE(Shows(first, 588, 627, "menus/ingame/soldier_selection.bmp")) << "round the first slot";
    EXPECT_TRUE(Shows(first, 699, 629, "menus/ranks/us_sgt.bmp"));
    EXPECT_TRUE(Shows(first, 716, 638, "menus/gizmos/green_health.bmp"));
    EXPECT_GT(DarkInk(first, 455, 679, 500, 690), 5) << "12:05";

    struct Light {
        std::int32_t morale;
        std::int32_t strength;
        std::int32_t state;
        const char* file;
    };
    for (const Light& c :
         {Light{battle::Normal, 5, 0, "menus/gizmos/status_light_g.bmp"},
          Light{battle::Broken, 3, 0, "menus/gizmos/status_light_y.bmp"},
          Light{battle::Routed, 3, 0, "menus/gizmos/status_light_b.bmp"},
          Light{battle::Berserk, 3, 0, "menus/gizmos/status_light_r.bmp"},
          Light{battle::Surrendered, 3, 0, "menus/gizmos/status_light_w.bmp"},
          Light{battle::Normal, 0, battle::full_group::kDestroyed, "menus/gizmos/status_light_b.bmp"}}) {
        group.orders.morale.state = c.morale;
        group.strength_points = c.strength;
        group.group_state = c.state;
        panel_.Update(0.0f);
        EXPECT_TRUE(Shows(Shown(), 45, 641, c.file)) << c.file;
    }
    group.group_state = battle::full_group::kInAction;
    group.orders.current_order.valid = 1;
    group.orders.current_order.kind = 1;
    group.under_fire = 1;
    group.first_soldier->morale_level = 4;
    // Long enough for the warning light's blink to be on.
    panel_.Update(0.4f);
    const std::vector<std::uint32_t> busy = Shown();
    EXPECT_TRUE(Shows(busy, 68, 651, "menus/gizmos/march_icon.bmp"));
    EXPECT_TRUE(Shows(busy, 45, 651, "menus/gizmos/warning_1.bmp"));
    EXPECT_TRUE(Shows(busy, 645, 638, "menus/gizmos/yellow_m.bmp"));
}

// The columns of a soldier card's count row, from the ammunition icon's right edge to past the count's right end, that
// hold the count's light ink: the first and the last, or none.
std::optional<std::pair<std::int32_t, std::int32_t>> CountInk(const std::vector<std::uint32_t>& pixels,
                                                              panel_layout::Point card) {
    std::optional<std::pair<std::int32_t, std::int32_t>> ink;
    for (std::int32_t x = card.x + panel_layout::kAmmunitionIconRight; x <= card.x + 40; ++x) {
        for (std::int32_t y = card.y + 34; y < card.y + 44; ++y) {
            // The small face's strokes, filtered, are light rather than white.
            if (platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels, x, y), 0xFFFFFF, 100)) {
                ink = std::pair{ink ? ink->first : x, x};
                break;
            }
        }
    }
    return ink;
}

// A count of any length (a mod's machine gun may hold hundreds of thousands of rounds, the thrown slot as many as its
// stock holds) stands between the card's ammunition icon and the count's right end, narrowed to the room when it is
// wider, and clear of the icon: the icon shows as it does beside a count of a few rounds.
TEST_F(InGamePanelGlTest, ALargeAmmunitionCountKeepsClearOfItsIcon) {
    options_->localSide = 0;
    battle::full_group& group = NewGroup(0);
    group.type_index = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
    NewTeam(group, 1, battletest::kRifleman);
    battle::soldier& gunner = *group.first_soldier;
    // The thrown slot's count is its stock as it stands.
    gunner.forced_slot = battle::kThrownSlot;
    gunner.forced_kind = 0;
    gunner.ammunition[battle::kThrownSlot][0] = 5;
    panel_.Load();
    panel_.Update(0.0f);
    const std::vector<std::uint32_t> few = Shown();

    const panel_layout::Point card = panel_layout::SoldierSlotAt(0);
    const std::int32_t top = card.y + 34;
    for (const std::int32_t count : {32000, 135250, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(count);
        gunner.ammunition[battle::kThrownSlot][0] = count;
        ASSERT_EQ(gunner.ammunition_of_slot(battle::kThrownSlot, 0), count);
        panel_.Update(0.0f);
        const std::vector<std::uint32_t> many = Shown();
        EXPECT_TRUE(Shows(many, card.x, top, "menus/gizmos/ap.bmp"));
        std::int32_t spoilt = 0;
        for (std::int32_t y = top; y < top + 10; ++y) {
            for (std::int32_t x = card.x; x < card.x + panel_layout::kAmmunitionIconRight; ++x) {
                spoilt += enginetest::PixelAt(many, x, y) != enginetest::PixelAt(few, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(spoilt, 0) << "the count's pixels over the icon";
        const auto ink = CountInk(many, card);
        ASSERT_TRUE(ink) << "the count beside it";
        EXPECT_GT(ink->second - ink->first, 15) << "the count's width";
    }
}

// The most rounds a soldier of the kit's forces holds are the Sherman's bow gunner's, the 19 belts of .30 it stows:
// every count of the tank's crew stands whole at its full size beside its icon, a gap clear of it.
TEST_F(InGamePanelGlTest, TheKitsLargestLoadsStandWholeBesideTheirIcons) {
    options_->localSide = 0;
    battle::full_group& tank = NewGroup(0);
    ASSERT_TRUE(tank.setup_from_type(battletest::kTankGroup));
    panel_.Load();
    panel_.Update(0.0f);
    const std::vector<std::uint32_t> shown = Shown();

    std::int32_t slot = 0;
    std::int32_t largest = 0;
    for (const battle::soldier* crewman = tank.first_soldier; crewman != nullptr; crewman = crewman->next_in_group) {
        if (crewman->is_vehicle()) {
            continue;
        }
        const panel_layout::Point card = panel_layout::SoldierSlotAt(slot++);
        const std::int32_t rounds =
            crewman->ammunition_of_slot(crewman->slot_in_use(battle::kNone), crewman->kind_in_use());
        largest = std::max(largest, rounds);
        if (rounds <= 0) {
            continue;
        }
        SCOPED_TRACE(rounds);
        std::int32_t width = 0;
        std::int32_t height = 0;
        QN_Util::DefaultFontSmallBold->MeasureText(QN_Util::String::FromInt(rounds), width, height);
        const auto ink = CountInk(shown, card);
        ASSERT_TRUE(ink);
        EXPECT_GT(ink->first, card.x + panel_layout::kAmmunitionIconRight) << "a gap after the icon";
        EXPECT_GE(ink->second - ink->first + 1, width - 2) << "the count at its full width";
    }
    EXPECT_GE(largest, 1000) << "the bow gunner's belts";
}

// The soldiers' names stand whole on their cards, below the card's top edge: the edge shows as the card's picture over
// the whole name, and the capitals' top row of ink lies in the name room under it. Names whose first capital's top
// row carries its shape: the peaks of M, the bowl of S, the bar of D. Cards other than the selected soldier's, whose
// frame lies round his.
TEST_F(InGamePanelGlTest, SoldierNamesStandWholeBelowTheirCardsTopEdge) {
    options_->localSide = 0;
    battle::full_group& group = NewGroup(0);
    group.type_index = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
    NewTeam(group, 4, battletest::kRifleman);
    constexpr std::array<const char*, 4> kNames{"Adams", "Mitchell", "Shaw", "Dietz"};
    std::size_t next = 0;
    for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        std::snprintf(member->facts.name.data(), member->facts.name.size(), "%s", kNames[next++]);
    }
    QN_AI::CurrentSelection = QN_AI::SelectList(group.group_index);
    panel_.Load();
    panel_.Update(0.0f);
    const std::vector<std::uint32_t> shown = Shown();
    const datakit::Picture& card = testsupport::KitScreenPicture("menus/ingame/soldier_monitor.bmp");
    // The name's room: between the card's top edge and its lights, across the card but for the rank's patch in its
    // corner.
    constexpr std::int32_t kRoomLeft = 16;
    constexpr std::int32_t kRoomBottom = 9;
    // Black ink on the card's light face; its filtered edges stay lighter.
    const auto ink = [&](std::int32_t x, std::int32_t y) {
        return (enginetest::PixelAt(shown, x, y) >> 8 & 0xFF) < 0x60;
    };
    for (std::int32_t slot = 1; slot < 4; ++slot) {
        SCOPED_TRACE(kNames[static_cast<std::size_t>(slot)]);
        const panel_layout::Point at = panel_layout::SoldierSlotAt(slot);
        std::int32_t spoilt = 0;
        for (std::int32_t x = kRoomLeft; x < card.Width(); ++x) {
            spoilt += platform::d3d::testing::ColourNear(enginetest::PixelAt(shown, at.x + x, at.y), card.At(x, 0), 12)
                          ? 0
                          : 1;
        }
        EXPECT_EQ(spoilt, 0) << "ink on the card's top edge";
        std::int32_t top = -1;
        std::int32_t bottom = -1;
        for (std::int32_t y = 1; y < kRoomBottom; ++y) {
            for (std::int32_t x = kRoomLeft; x < card.Width(); ++x) {
                if (ink(at.x + x, at.y + y)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        }
        EXPECT_EQ(top, 1) << "the capitals' top row just below the edge";
        EXPECT_GE(bottom - top + 1, 6) << "whole capitals";
    }
}

} // namespace
} // namespace screens::test
