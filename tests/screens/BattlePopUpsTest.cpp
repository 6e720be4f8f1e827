#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/BattleWindowRig.h"
#include "tests/shell/base/support/PlayedSide.h"
#include "tools/datakit/scenarios/Hill108Battles.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

constexpr std::int32_t kSurrenderX = 567;
constexpr std::int32_t kSurrenderY = 362;
constexpr std::int32_t kCancelX = 455;
constexpr std::int32_t kCancelY = 362;
constexpr std::int32_t kBriefingButtonX = 694;
constexpr std::int32_t kBriefingButtonY = 486;

// The pop-ups over a running battle: the battle screen counts as shown without being loaded.
class BattlePopUpsTest : public test::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        inGameScreen.visible = true;
    }
    void TearDown() override {
        inGameScreen.visible = false;
        shell::ScreenState = 0;
        RV_GameSystem::CurrentCampaign.Reset();
        BattleWindowTest::TearDown();
    }
    void Open(shell::GameWindowClass& window) {
        rig_.stack.Open(&window, 0);
        rig_.Pass();
    }
};

// A surrender posts one event for the next frame with the phase and the local slot (1 on a client), then the box
// closes at its next update; clicks in between post nothing more.
TEST_F(BattlePopUpsTest, ASurrenderPostsOneEventWithTheLocalSlot) {
    enum Role { kAlone, kHost, kClient };
    for (const auto& [role, slot] : {std::pair{kAlone, 0}, std::pair{kHost, 0}, std::pair{kClient, 1}}) {
        SCOPED_TRACE(role);
        if (role == kClient) {
            machine_.BeClient();
        } else if (role == kHost) {
            machine_.BeHost();
        } else {
            machine_.BeAlone();
        }
        Manager().queues = {};
        Manager().nextFrameTurn = 120;
        Open(surrenderPopUpScreen);
        rig_.MoveTo(kSurrenderX, kSurrenderY);
        rig_.SetLeft(true);
        rig_.Pass();
        rig_.SetLeft(false);
        rig_.stack.HandleInput(test::ScreenRig::kStep);
        rig_.Click(kSurrenderX, kSurrenderY);
        const auto posted = machine_.Queued<QN_Net::EventSurrender>();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0]->phase, QN_Net::Event::kBattlePhase);
        EXPECT_EQ(posted[0]->turn, 120);
        EXPECT_EQ(posted[0]->player, slot);
        EXPECT_FALSE(test::ScreenRig::IsOpen(surrenderPopUpScreen));
        EXPECT_FALSE(surrenderPopUpScreen.loaded) << "the box is unloaded when it closes";
    }
}

// Cancel by its button or Escape posts nothing; other keys are swallowed and leave the box open; without the battle
// screen a surrender closes the box and posts nothing.
TEST_F(BattlePopUpsTest, CancelEscapeAndNoBattleScreenPostNothing) {
    Open(surrenderPopUpScreen);
    keyboard_.PressFor(rig_, shell::KeyP);
    EXPECT_TRUE(test::ScreenRig::IsOpen(surrenderPopUpScreen)) << "another key leaves the box open";
    EXPECT_EQ(surrenderPopUpScreen.choice, ConfirmPopUp::kNoChoice);
    keyboard_.PressFor(rig_, shell::KeyEscape);
    EXPECT_FALSE(test::ScreenRig::IsOpen(surrenderPopUpScreen));

    Open(surrenderPopUpScreen);
    rig_.Click(kCancelX, kCancelY);
    EXPECT_FALSE(test::ScreenRig::IsOpen(surrenderPopUpScreen));

    inGameScreen.visible = false;
    Open(surrenderPopUpScreen);
    rig_.Click(kSurrenderX, kSurrenderY);
    EXPECT_FALSE(test::ScreenRig::IsOpen(surrenderPopUpScreen));
    EXPECT_EQ(Queued<QN_Net::EventSurrender>(), 0u);
}

// Either button of the escape pop-up, or Escape, closes it at the next update; the choice is kept till then and later
// input is swallowed.
TEST_F(BattlePopUpsTest, TheEscapePopUpClosesByEitherButtonOrEscape) {
    struct Case {
        const char* what;
        std::int32_t x;
        std::int32_t y;
        std::int32_t choice;
    };
    for (const Case c : {Case{"first", 467, 346, 0}, Case{"second", 551, 346, 1}, Case{"Escape", -1, -1, 0}}) {
        Open(escapePopUpScreen);
        EXPECT_EQ(escapePopUpScreen.pages[0]->destination, ConfirmPopUp::kBoxRect) << c.what;
        if (c.x < 0) {
            keyboard_.input.Keyboard()->Press(shell::KeyEscape);
            rig_.stack.HandleInput(test::ScreenRig::kStep);
            keyboard_.input.Keyboard()->Release(shell::KeyEscape);
            keyboard_.input.Keyboard()->ResetStep();
        } else {
            rig_.MoveTo(c.x, c.y);
            rig_.SetLeft(true);
            rig_.Pass();
            rig_.SetLeft(false);
            rig_.stack.HandleInput(test::ScreenRig::kStep);
        }
        EXPECT_EQ(escapePopUpScreen.choice, c.choice) << c.what;
        rig_.MoveTo(467, 346);
        rig_.SetLeft(true);
        rig_.stack.HandleInput(test::ScreenRig::kStep);
        rig_.SetLeft(false);
        EXPECT_EQ(escapePopUpScreen.choice, c.choice) << c.what << ": later input is swallowed";
        EXPECT_TRUE(test::ScreenRig::IsOpen(escapePopUpScreen)) << c.what;
        rig_.stack.Update(test::ScreenRig::kStep);
        EXPECT_FALSE(test::ScreenRig::IsOpen(escapePopUpScreen)) << c.what;
    }
}

// The briefing's button asks for one unpause however often it is clicked, and the window stays until the unpause has
// run; a pause from elsewhere keeps it open.
TEST_F(BattlePopUpsTest, TheBriefingUnpausesOnceAndClosesWhenTheGameRuns) {
    Manager().paused = true;
    Open(inGameBriefingScreen);
    ASSERT_FALSE(inGameBriefingScreen.IsFading());
    rig_.Click(kBriefingButtonX, kBriefingButtonY);
    rig_.Click(kBriefingButtonX, kBriefingButtonY);
    EXPECT_EQ(Queued<QN_Net::EventUnpauseGame>(), 1u);
    EXPECT_FALSE(inGameBriefingScreen.GetGadget(InGameBriefingScreen::kCloseButton)->enabled);
    rig_.Passes(60);
    EXPECT_TRUE(test::ScreenRig::IsOpen(inGameBriefingScreen)) << "the game is still paused";
    Manager().paused = false;
    rig_.Pass();
    EXPECT_FALSE(test::ScreenRig::IsOpen(inGameBriefingScreen));
    EXPECT_TRUE(inGameBriefingScreen.loaded) << "kept loaded while the battle lasts";

    Manager().paused = true;
    Open(inGameBriefingScreen);
    EXPECT_TRUE(inGameBriefingScreen.GetGadget(InGameBriefingScreen::kCloseButton)->enabled) << "reopened afresh";
    EXPECT_EQ(inGameBriefingScreen.action, Screen::kNoAction);
}

// The window shows the current battle's briefing for the side this machine plays, whatever side the options hold, or
// says that there is no battle; the text only shows.
TEST_F(BattlePopUpsTest, TheBriefingShowsTheLocalSidesText) {
    struct Case {
        bool campaign;
        std::int32_t side;
        const char* text;
    };
    const std::string germanBriefing = (*datakit::Hill108SmallBattle().briefings)[1];
    for (const Case c :
         {Case{false, 0, "Scenario not loaded."}, Case{true, 1, germanBriefing.c_str()}, Case{true, 0, nullptr}}) {
        if (c.campaign) {
            RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Hill 108 Small");
            ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
        }
        const shell::test::PlayedSide played(c.side);
        options_->localSide = 1 - c.side;
        inGameBriefingScreen.Load();
        const auto* text = static_cast<const QN_UI::TextEdit*>(inGameBriefingScreen.GetGadget(0));
        const std::string wanted =
            c.text != nullptr ? c.text : RV_GameSystem::CurrentCampaign->GetBriefingText(c.side).ToChars();
        EXPECT_EQ(std::string(text->GetText().ToChars()), wanted) << c.side;
        EXPECT_FALSE(text->enabled);
        EXPECT_EQ(inGameBriefingScreen.pages[0]->destination, InGameBriefingScreen::kWindowRect);
        inGameBriefingScreen.Unload();
    }
    EXPECT_FALSE(RV_GameSystem::CurrentCampaign->GetBriefingText(0).IsEmpty());
}

// Loaded in battle the window waits black for the battle's fade-in and lets the mouse by meanwhile.
TEST_F(BattlePopUpsTest, TheBriefingWaitsForTheBattlesFadeIn) {
    shell::ScreenState = InGameScreen::kScreenState;
    inGameBriefingScreen.Load();
    EXPECT_FLOAT_EQ(inGameBriefingScreen.fadeAlpha, 1.0f);
    Open(inGameBriefingScreen);
    EXPECT_FALSE(inGameBriefingScreen.HandleMouse(test::ScreenRig::kStep));
    inGameBriefingScreen.StartFadeIn();
    rig_.Passes(14);
    EXPECT_FALSE(inGameBriefingScreen.IsFading());
    EXPECT_TRUE(inGameBriefingScreen.HandleMouse(test::ScreenRig::kStep));
}

// Opening the briefing closes the orders menu and drops an order being placed; a second opening does nothing.
TEST_F(BattlePopUpsTest, OpeningTheBriefingClosesTheOrdersMenuAndThePlacement) {
    ordersMenu.SetPosition(300, 300);
    Open(ordersMenu);
    placement_.SetOrderMode(OrderPlacementClass::kMarch);
    inGameBriefingScreen.OpenBriefing();
    rig_.Pass();
    EXPECT_FALSE(test::ScreenRig::IsOpen(ordersMenu));
    EXPECT_FALSE(placement_.IsActive());
    EXPECT_TRUE(test::ScreenRig::OnTop(inGameBriefingScreen));
    inGameBriefingScreen.OpenBriefing();
    std::size_t entries = 0;
    for (const shell::WindowStackNode* node = shell::GetTopWindowNode(); node != nullptr; node = node->below) {
        entries += node->window == &inGameBriefingScreen ? 1 : 0;
    }
    EXPECT_EQ(entries, 1u);
}

} // namespace
} // namespace screens
