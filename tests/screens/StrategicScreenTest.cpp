#include "screens/StrategicScreen.h"

#include "screens/StaticScreens.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/Bitmap.h"

#include "tests/screens/support/StrategicFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace screens {
namespace {

using QN_Util::BitmapRect;

std::string PictureOf(const QN_UI::Gadget* gadget) {
    const QN_Util::Bitmap* bitmap = gadget != nullptr ? gadget->GetStateBitmap(0) : nullptr;
    return bitmap != nullptr ? std::string(bitmap->fileName.ToChars()) : std::string();
}

class StrategicScreenTest : public test::StrategicTest {
protected:
    std::int32_t AvailableGroups(std::int32_t slot) const {
        const RVI::GroupList* list = players_.GetAvailableGroups(slot);
        return list != nullptr ? list->GetTotal() : -1;
    }
};

// Results sit 29 x 31 at their key's corner, the battle to come 43 x 43 at its own; no marker lies outside 0-40.
TEST(StrategicMarkersTest, EachBattleKeyHasItsMarkerRectangles) {
    const struct {
        std::int32_t key;
        std::optional<BitmapRect> result;
        std::optional<BitmapRect> current;
    } cases[] = {
        {3, BitmapRect{251, 274, 280, 305}, BitmapRect{235, 281, 278, 324}},
        {7, BitmapRect{402, 330, 431, 361}, BitmapRect{386, 337, 429, 380}},
        {12, BitmapRect{372, 622, 401, 653}, BitmapRect{357, 629, 400, 672}},
        {-1, std::nullopt, std::nullopt},
        {41, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrategicScreen::ResultMarkerRect(c.key), c.result) << "key " << c.key;
        EXPECT_EQ(StrategicScreen::CurrentMarkerRect(c.key), c.current) << "key " << c.key;
    }
}

// After three battles the map shows their results, in key order, and the battle to come with its world's name.
TEST_F(StrategicScreenTest, ResultsAndTheBattleToComeAreMarked) {
    MakeOperationAfterThreeBattles();
    Open(strategicScreen, kMissionSelectionState);
    EXPECT_EQ(shell::ScreenState, kStrategicMapState);
    EXPECT_TRUE(strategicScreen.failure.IsEmpty()) << strategicScreen.failure.ToChars();
    ASSERT_EQ(strategicScreen.gadgets.size(), StrategicScreen::kFirstResultMarker + 3);
    const struct {
        std::int32_t key;
        const char* picture;
    } markers[] = {{3, "Gizmos\\Allied_Marker.bmp"}, {7, "Gizmos\\Draw_Marker.bmp"}, {12, "Gizmos\\Axis_Marker.bmp"}};
    for (std::size_t k = 0; k < std::size(markers); ++k) {
        const QN_UI::Gadget* marker = strategicScreen.GetGadget(StrategicScreen::kFirstResultMarker + k);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->rect, *StrategicScreen::ResultMarkerRect(markers[k].key)) << markers[k].key;
        EXPECT_EQ(PictureOf(marker), markers[k].picture) << markers[k].key;
    }
    const QN_UI::Gadget* current = strategicScreen.GetGadget(StrategicScreen::kCurrentMarker);
    EXPECT_EQ(current->rect, *StrategicScreen::CurrentMarkerRect(9));
    EXPECT_FALSE(current->hidden);
    EXPECT_FALSE(current->enabled);
    const auto* name = dynamic_cast<const QN_UI::TextEdit*>(strategicScreen.GetGadget(StrategicScreen::kWorldName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->GetText().ToChars()), "Hill 108");
}

// A campaign that is over has no battle to come: its marker is hidden, the results stay.
TEST_F(StrategicScreenTest, AFinishedCampaignHidesTheCurrentMarker) {
    MakeOperationAfterThreeBattles();
    RV_GameSystem::CurrentCampaign->Advance(1);
    ASSERT_EQ(RV_GameSystem::CurrentCampaign->GetBattleKey(), -1);
    Open(strategicScreen, kMissionSelectionState);
    EXPECT_TRUE(strategicScreen.GetGadget(StrategicScreen::kCurrentMarker)->hidden);
    EXPECT_EQ(strategicScreen.gadgets.size(), StrategicScreen::kFirstResultMarker + 4);
}

// The players receive the battle's groups and points on the way from mission selection, not again when the purchase
// goes back to the map; nor does a second opening add a marker twice.
TEST_F(StrategicScreenTest, ReEntryFromThePurchaseAddsNothingTwice) {
    MakeCurrent(gamedatatest::kSmallBattle, RV_GameSystem::kBattleFile);
    Open(strategicScreen, kMissionSelectionState);
    const std::int32_t points = players_.GetPlayerPoints(0);
    const std::int32_t groups = AvailableGroups(0);
    ASSERT_GT(points, 0);
    ASSERT_GT(groups, 0);
    const struct {
        std::int32_t fromState;
        std::int32_t timesAdded;
    } cases[] = {{kTaskForceState, 1}, {kTaskForceState, 1}, {kMissionSelectionState, 2}};
    for (const auto& c : cases) {
        Open(strategicScreen, c.fromState);
        EXPECT_EQ(players_.GetPlayerPoints(0), points * c.timesAdded) << "from state " << c.fromState;
        EXPECT_EQ(AvailableGroups(0), groups * c.timesAdded) << "from state " << c.fromState;
        EXPECT_EQ(strategicScreen.gadgets.size(), StrategicScreen::kFirstResultMarker);
    }
}

// A later battle reads the players back from the saved game (a missing file leaves them as they were); the first
// battle of a new operation starts them from nothing before the battle's groups and points.
TEST_F(StrategicScreenTest, ALaterBattleKeepsThePlayersAndANewOperationStartsThemAfresh) {
    for (const bool newOperation : {false, true}) {
        if (newOperation) {
            MakeCurrent(gamedatatest::kNormandyCampaign, RV_GameSystem::kCampaignFile);
            for (int battle = 0; battle < 3; ++battle) {
                RV_GameSystem::CurrentCampaign->Advance(0);
            }
            ASSERT_TRUE(RV_GameSystem::CurrentCampaign->IsFirstBattleOfOperation());
        } else {
            MakeOperationAfterThreeBattles();
        }
        ASSERT_FALSE(RV_GameSystem::CurrentCampaign->IsFirstBattle());
        players_.SetPlayerPoints(0, 1000);
        Open(strategicScreen, kMissionSelectionState);
        const std::int32_t added = RV_GameSystem::CurrentCampaign->GetPurchasePoints(0);
        EXPECT_EQ(players_.GetPlayerPoints(0), (newOperation ? 0 : 1000) + added) << "new operation " << newOperation;
    }
}

// Without a mission or without player slots the map never runs: its first update opens mission selection with a
// message saying why.
TEST_F(StrategicScreenTest, WithoutAMissionOrPlayersItLeadsBackToMissionSelection) {
    KeepMissionSelectionStill();
    const struct {
        const char* what;
        bool campaign;
        const QN_Util::String& message;
    } cases[] = {
        {"no campaign", false, StrategicScreen::kNoMissionText},
        {"no player slots", true, StrategicScreen::kNoPlayersText},
    };
    for (const auto& c : cases) {
        RV_GameSystem::CurrentCampaign.Reset();
        if (c.campaign) {
            MakeCurrent(gamedatatest::kMediumBattle, RV_GameSystem::kBattleFile);
            players_.ClearPlayers();
        }
        Open(strategicScreen, kMissionSelectionState);
        EXPECT_EQ(strategicScreen.gadgets.size(), 0U) << c.what;
        rig_.Pass();
        EXPECT_FALSE(test::ScreenRig::IsOpen(strategicScreen)) << c.what;
        EXPECT_TRUE(test::ScreenRig::IsOpen(gameScreen)) << c.what;
        EXPECT_TRUE(messageBoxScreen.IsShown()) << c.what;
        EXPECT_EQ(std::string(messageBoxScreen.text.ToChars()), std::string(c.message.ToChars())) << c.what;
        players_.CreatePlayers();
    }
}

// Next and Back wait 0.45 s behind a fade; the briefing opens at once over the map, which stays.
TEST_F(StrategicScreenTest, NextWaitsAndTheBriefingOpensAtOnce) {
    MakeCurrent(gamedatatest::kSmallBattle, RV_GameSystem::kBattleFile);
    Open(strategicScreen, kMissionSelectionState);
    rig_.Passes(14);
    rig_.Click(590, 240);
    EXPECT_TRUE(test::ScreenRig::OnTop(inGameBriefingScreen));
    EXPECT_TRUE(test::ScreenRig::IsOpen(strategicScreen));
    EXPECT_EQ(strategicScreen.action, Screen::kNoAction);
    rig_.stack.Close(&inGameBriefingScreen);
    rig_.Pass();

    rig_.Click(700, 680);
    EXPECT_EQ(strategicScreen.action, StrategicScreen::kNext);
    EXPECT_TRUE(strategicScreen.fading);
    const float left = strategicScreen.delay;
    EXPECT_LT(left, StrategicScreen::kActionDelay);
    EXPECT_GT(left, StrategicScreen::kActionDelay - 2 * test::ScreenRig::kStep);
    rig_.Passes(11);
    EXPECT_TRUE(test::ScreenRig::IsOpen(strategicScreen)) << "still waiting";
    rig_.Passes(2);
    EXPECT_TRUE(test::ScreenRig::IsOpen(taskForceScreen));
    EXPECT_FALSE(test::ScreenRig::IsOpen(strategicScreen));
}

// A cancel dispatched to the map closes it for the multiplayer screen at its next update; its next opening starts
// clean.
TEST_F(StrategicScreenTest, AClientCancelLeadsToTheMultiplayerScreenAndIsForgotten) {
    MakeCurrent(gamedatatest::kSmallBattle, RV_GameSystem::kBattleFile);
    Open(strategicScreen, kMissionSelectionState);
    strategicScreen.ClientCanceled();
    rig_.Pass();
    EXPECT_TRUE(test::ScreenRig::IsOpen(multiplayerScreen));
    strategicScreen.cancelled = true;
    strategicScreen.briefingRequested = true;
    Open(strategicScreen, kTaskForceState);
    EXPECT_FALSE(strategicScreen.cancelled);
    EXPECT_FALSE(strategicScreen.briefingRequested);
    EXPECT_EQ(strategicScreen.action, Screen::kNoAction);
}

} // namespace
} // namespace screens
