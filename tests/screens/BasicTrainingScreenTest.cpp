#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tests/battle/records/support/LoadedBattle.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace screens {
namespace {

using Training = BasicTrainingScreen;

// Basic training over the default data set, with a battle left from before, the options record, the program's player
// manager and a network manager of its own.
class BasicTrainingScreenTest : public battletest::LoadedBattleTest {
protected:
    BasicTrainingScreenTest() {
        QN_Net::TheNetManager = &manager_;
        RV_GameSystem::CurrentCampaign = nullptr;
    }
    ~BasicTrainingScreenTest() override {
        rig_.stack.CloseAll();
        RV_GameSystem::CurrentCampaign = nullptr;
        QN_Net::TheNetManager = nullptr;
    }

    void Open() {
        rig_.stack.Open(&basicTrainingScreen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(basicTrainingScreen.IsFading());
    }
    static QN_UI::GadgetRect RectOf(std::int32_t gadget) {
        return basicTrainingScreen.GetGadget(static_cast<std::size_t>(gadget))->rect;
    }
    void PointAt(std::int32_t gadget) {
        const QN_UI::GadgetRect rect = RectOf(gadget);
        rig_.MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        rig_.Pass();
    }
    void ClickGadget(std::int32_t gadget) {
        const QN_UI::GadgetRect rect = RectOf(gadget);
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    static std::int32_t PictureState() { return basicTrainingScreen.GetGadget(Training::kSchoolPicture)->state; }
    // Passes until the window is on top; false after ten seconds.
    bool PassUntilOnTop(const shell::GameWindowClass& window) {
        for (int pass = 0; pass < 300 && !test::ScreenRig::OnTop(window); ++pass) {
            rig_.Pass();
        }
        return test::ScreenRig::OnTop(window);
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> record_{new QN_AI::AIOptionsC()};
    QN_AI::AIOptionsC& options_ = *record_;
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installRecord_{QN_AI::TheOptions, *record_};
    QN_Net::NetManager manager_;
    test::ScreenRig rig_;
};

// Each school makes its battle of "game\Basic\" a one-battle campaign of basic training with a 15-minute limit,
// played on the local player's side, whose players hold the battle's groups and points to buy with; a second
// click while the first waits changes nothing, and the purchase follows, listing the school's groups. Its Back
// returns to basic training.
TEST_F(BasicTrainingScreenTest, ASchoolSetsUpItsBattleAndOpensThePurchase) {
    for (std::int32_t school = 0; school < Training::kSchools; ++school) {
        const std::string name = Training::kSchoolNames[static_cast<std::size_t>(school)];
        SCOPED_TRACE(name);
        options_.gameType = 0;
        options_.timeLimitChoice = 3;
        manager_.SetTimeLimit(0);
        options_.localSide = 1;
        rig_.stack.CloseAll();
        Open();
        ClickGadget(school);
        ClickGadget((school + 1) % Training::kSchools);
        EXPECT_EQ(basicTrainingScreen.action, school);
        ASSERT_TRUE(PassUntilOnTop(taskForceScreen));

        EXPECT_EQ(std::string(options_.scenarioName.ToChars()), name);
        EXPECT_EQ(options_.gameType, Training::kTrainingGameType);
        EXPECT_EQ(options_.timeLimitChoice, 0);
        EXPECT_EQ(manager_.timeLimit, 900000);
        const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
        ASSERT_NE(campaign, nullptr);
        EXPECT_EQ(std::string(campaign->GetFileName().ToChars()), "game\\Basic\\" + name + ".btl");
        const RVI::CPlayerManager& players = *RVI::thePlayerManager;
        ASSERT_EQ(players.GetPlayerCount(), 2);
        EXPECT_FALSE(players.IsNetworkGame());
        EXPECT_EQ(players.GetLocalSide(), 0);
        EXPECT_EQ(options_.localSide, 0) << "the options' side is the players'";
        for (std::int32_t slot = 0; slot < 2; ++slot) {
            const std::int32_t side = players.GetPlayerSide(slot);
            EXPECT_GT(campaign->GetGroupList(side).GetTotal(), 0) << slot;
            EXPECT_EQ(players.GetAvailableGroups(slot)->GetTotal(), campaign->GetGroupList(side).GetTotal()) << slot;
            EXPECT_EQ(players.GetPlayerPoints(slot), campaign->GetPurchasePoints(side)) << slot;
        }
        ASSERT_FALSE(taskForceScreen.forces.available.empty());
        EXPECT_EQ(taskForceScreen.forces.available[0].GetTotal(), campaign->GetGroupList(0).GetTotal())
            << "the purchase lists the school's groups";
    }
    // The purchase's Back leads back to basic training.
    rig_.Passes(30);
    const QN_UI::GadgetRect back = taskForceScreen.GetGadget(TaskForceScreen::kBack)->rect;
    rig_.Click((back.left + back.right) / 2, (back.top + back.bottom) / 2);
    EXPECT_TRUE(PassUntilOnTop(basicTrainingScreen));
}

// Opening the screen frees the battle before it; pointing at a school shows its picture, which stays while the
// pointer moves to Back; Back returns to the main menu.
TEST_F(BasicTrainingScreenTest, PointingShowsTheSchoolsPictureAndBackLeads) {
    ASSERT_NE(battle::scenario_instance, nullptr);
    Open();
    EXPECT_EQ(battle::scenario_instance, nullptr);
    EXPECT_EQ(PictureState(), 0);
    PointAt(Training::kArmorSchool);
    EXPECT_EQ(PictureState(), Training::PictureStateOf(Training::kArmorSchool));
    EXPECT_EQ(
        std::string(basicTrainingScreen.GetGadget(Training::kSchoolPicture)->GetStateBitmap(5)->fileName.ToChars()),
        "BasicTraining\\Armor_School_Pic.bmp");
    PointAt(Training::kBack);
    EXPECT_EQ(PictureState(), Training::PictureStateOf(Training::kArmorSchool));
    ClickGadget(Training::kBack);
    EXPECT_TRUE(PassUntilOnTop(mainMenuScreen));
}

// A school whose battle does not load is refused at the click with the corrupt-file message; the screen stays, and
// the player may choose another.
TEST_F(BasicTrainingScreenTest, ASchoolWithoutItsBattleIsRefused) {
    std::filesystem::remove(fixture_.PathOf("game/basic/nco school.btl"));
    Open();
    ClickGadget(Training::kNcoSchool);
    EXPECT_EQ(basicTrainingScreen.action, Screen::kNoAction);
    EXPECT_TRUE(messageBoxScreen.IsShown());
    EXPECT_EQ(RV_GameSystem::CurrentCampaign.Get(), nullptr);
    constexpr QN_Util::BitmapRect kOk = MessageBoxScreen::kButtonRect;
    rig_.Click((kOk.left + kOk.right) / 2, (kOk.top + kOk.bottom) / 2);
    rig_.Passes(3);
    EXPECT_FALSE(messageBoxScreen.IsShown());
    ClickGadget(Training::kArmorSchool);
    EXPECT_EQ(basicTrainingScreen.action, Training::kArmorSchool);
}

} // namespace
} // namespace screens
