#include "screens/MapScreen.h"

#include "screens/StaticScreens.h"
#include "shell/widgets/TextEdit.h"

#include "tests/screens/support/StrategicFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

class MapScreenTest : public test::StrategicTest {
protected:
    MapScreenTest() {
        KeepMissionSelectionStill();
        MakeCurrent(gamedatatest::kMediumBattle, RV_GameSystem::kBattleFile);
    }

    std::string BriefingShown() const {
        const auto* text = dynamic_cast<const QN_UI::TextEdit*>(mapScreen.GetGadget(MapScreen::kBriefingText));
        return text != nullptr ? std::string(text->GetText().ToChars()) : std::string("(no text box)");
    }
    // Passes until the screen is no longer open; the number taken, or -1 after `limit`.
    int PassesUntilClosed(int limit) {
        for (int pass = 1; pass <= limit; ++pass) {
            rig_.Pass();
            if (!test::ScreenRig::IsOpen(mapScreen)) {
                return pass;
            }
        }
        return -1;
    }
};

// The strip shows the local side's briefing: Allied for side 0, Axis for side 1, nothing for another side.
TEST_F(MapScreenTest, TheBriefingIsTheLocalSides) {
    const RV_GameSystem::Campaign& campaign = *RV_GameSystem::CurrentCampaign;
    ASSERT_FALSE(campaign.GetBriefingText(0).IsEmpty());
    ASSERT_NE(std::string(campaign.GetBriefingText(0).ToChars()), campaign.GetBriefingText(1).ToChars());
    const struct {
        battle::Side side;
        std::string shown;
    } cases[] = {
        {0, campaign.GetBriefingText(0).ToChars()},
        {1, campaign.GetBriefingText(1).ToChars()},
        {2, ""},
    };
    for (const auto& c : cases) {
        players_.SetPlayerSide(0, c.side);
        Open(mapScreen, kMissionSelectionState);
        EXPECT_EQ(shell::ScreenState, kMapPreviewState);
        EXPECT_EQ(BriefingShown(), c.shown) << "side " << c.side;
        EXPECT_FALSE(mapScreen.GetGadget(MapScreen::kBriefingText)->enabled);
    }
}

// Back within the first second restarts the wait at half a second; a client cancel leaves for the multiplayer screen
// after as long; nothing happens before the fade-in has ended, and nothing left from an earlier opening acts.
TEST_F(MapScreenTest, BackAndACancelLeaveHalfASecondLater) {
    const struct {
        bool cancel;
        const shell::GameWindowClass* next;
        int passes;
    } cases[] = {{false, &gameScreen, 14}, {true, &multiplayerScreen, 15}};
    for (const auto& c : cases) {
        mapScreen.cancelled = true;
        mapScreen.action = MapScreen::kBack;
        Open(mapScreen, kMissionSelectionState);
        EXPECT_FALSE(mapScreen.cancelled);
        rig_.Click(50, 600);
        EXPECT_EQ(mapScreen.action, Screen::kNoAction) << "taken during the fade-in";
        rig_.Passes(12);
        if (c.cancel) {
            mapScreen.ClientCanceled();
        } else {
            rig_.Click(50, 600);
            EXPECT_EQ(mapScreen.action, MapScreen::kBack);
        }
        EXPECT_GT(mapScreen.delay, MapScreen::kBackDelay - 2 * test::ScreenRig::kStep);
        // Half a second is 14.3 passes of 35 ms; the click's own pass counts the first.
        EXPECT_EQ(PassesUntilClosed(20), c.passes) << "cancel " << c.cancel;
        EXPECT_TRUE(test::ScreenRig::IsOpen(*c.next)) << "cancel " << c.cancel;
        EXPECT_FALSE(mapScreen.cancelled);
    }
}

} // namespace
} // namespace screens
