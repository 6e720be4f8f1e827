/*
 * Lets the player pick one of five training battles and hands it to the task-force purchase as the
 * current campaign. Load clears away the earlier battle, makes new players and adds the gadgets.
 * HandleMouse then reads the gadgets by index, and a click on a school loads its battle into
 * chosenBattle_ before the press is recorded. Update waits until the press's delay has run out and
 * only then changes the screen, through StartSchool for a school or straight to the main menu for
 * Back.
 */
#include "screens/BasicTrainingScreen.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "screens/StrategicScreen.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/Button.h"
#include "util/2d/TextureFlags.h"

namespace screens {
namespace {

// The options' folder of game type 3.
constexpr const char* kTrainingFolder = "game\\Basic\\";
constexpr const char* kPagePicture = "BasicTraining\\Basic_Screen.bmp";
constexpr std::int32_t kPictureFlags = 0;
// Black is transparent on the buttons' pictures.
constexpr std::int32_t kButtonFlags = QN_Util::TextureFlagColorKey;
constexpr const char* kSchoolButtonPicture = "Gizmos\\Red_Button_1.bmp";
constexpr const char* kHoverSound = "highbeep.wav";
constexpr const char* kClickSound = "ClickD.wav";
constexpr QN_UI::GadgetRect kPictureRect{510, 112, 914, 534};
constexpr QN_UI::GadgetRect kBackRect{32, 662, 109, 741};
constexpr std::int32_t kButtonLeft = 148;
constexpr std::int32_t kButtonRight = 199;
// The school buttons' tops; each is 31 pixels high.
constexpr std::array<std::int32_t, BasicTrainingScreen::kSchools> kButtonTops{217, 308, 400, 493, 586};
constexpr std::int32_t kButtonHeight = 31;
// The picture's states: the screen's own, then one per school in button order.
constexpr std::array<const char*, BasicTrainingScreen::kSchools + 1> kSchoolPictures{
    "BasicTraining\\Basic_Train_Pic.bmp", "BasicTraining\\NCO_Pic.bmp",        "BasicTraining\\Comm_Pic.bmp",
    "BasicTraining\\View_Battle_Pic.bmp", "BasicTraining\\Inf_School_Pic.bmp", "BasicTraining\\Armor_School_Pic.bmp"};

} // namespace

BasicTrainingScreen::BasicTrainingScreen() : Screen("BasicTrainingScreen", false, kFrontEnd, kClearsScreenState) {}

// A school outside 0 to 4 gives an empty pointer, so the name table is not read past its ends.
// School 0 gives the path "game\Basic\NCO School.btl".
QN_Util::RefPtr<RV_GameSystem::Campaign> BasicTrainingScreen::LoadSchool(std::int32_t school) {
    if (school < 0 || school >= kSchools) {
        return {};
    }
    const QN_Util::String path =
        QN_Util::String(kTrainingFolder) + kSchoolNames[static_cast<std::size_t>(school)] + ".btl";
    return RV_GameSystem::Campaign::LoadFromBattle(path, RV_GameSystem::kBattleFile);
}

void BasicTrainingScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    // A battle still held from an earlier game is freed first, before the players are made anew
    // further down.
    if (battle::scenario_instance != nullptr) {
        battle::free_battle();
    }
    delay = kOpenDelay;
    chosenBattle_.Reset();
    ShowFullScreenPage(kPagePicture);
    AddGadgets();
    // The players made here start their timers from the game clock, which the battle before left running on.
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        manager->ForgetEarlierBattle();
    }
    if (RVI::CPlayerManager* players = RVI::thePlayerManager) {
        players->CreatePlayers();
        players->SetupSinglePlayer();
    }
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

// HandleMouse finds the gadgets by GadgetIndex, so they must be added in that order: the five
// schools at 0 to 4, then Back at 5 and the picture at 6. A gadget added in between would shift
// the ones after it.
void BasicTrainingScreen::AddGadgets() {
    for (std::int32_t school = 0; school < kSchools; ++school) {
        auto* button = new QN_UI::Button();
        const std::int32_t top = kButtonTops[static_cast<std::size_t>(school)];
        // The bottom edge follows from the top: the first button runs from 217 to 217 + 31 = 248.
        button->SetRect({kButtonLeft, top, kButtonRight, top + kButtonHeight});
        button->SetStateBitmap(QN_UI::Button::StatePressed, kSchoolButtonPicture, kButtonFlags);
        button->SetClickSound(kClickSound);
        AddGadget(button);
    }
    auto* back = new QN_UI::Button();
    back->SetRect(kBackRect);
    back->SetStateBitmap(QN_UI::Button::StateHovered, "Gizmos\\A_cable_1.bmp", kButtonFlags);
    back->SetStateBitmap(QN_UI::Button::StatePressed, "Gizmos\\A_Cable_1.bmp", kButtonFlags);
    back->SetHoverSound(kHoverSound);
    back->SetClickSound(kClickSound);
    AddGadget(back);
    auto* picture = new QN_UI::Gadget();
    picture->SetRect(kPictureRect);
    // One state for the screen's own picture and one for each school, six in all; PictureStateOf
    // counts on this order.
    picture->SetStateCount(static_cast<std::uint32_t>(kSchoolPictures.size()));
    for (std::size_t state = 0; state < kSchoolPictures.size(); ++state) {
        picture->SetStateBitmap(static_cast<std::uint32_t>(state), kSchoolPictures[state], kPictureFlags);
    }
    picture->SetState(0);
    // The picture is there only to be looked at; HandleMouse changes its state but does not act on
    // a click on it.
    picture->Disable();
    AddGadget(picture);
}

void BasicTrainingScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    // Done even when the screen is not loaded, so that no chosen battle is held on to after the
    // screen is left.
    chosenBattle_.Reset();
}

bool BasicTrainingScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    QN_UI::Gadget* picture = GetGadget(kSchoolPicture);
    std::int32_t chosen = kNoAction;
    // Pointing at a school sets the picture to its state, so index 2 shows state 3,
    // "View_Battle_Pic.bmp". Nothing sets it back to 0 here, so the last school pointed at stays
    // shown. If several gadgets report a click in one pass, the highest index wins, which puts
    // Back before the schools.
    for (std::int32_t index = 0; index < kGadgetCount; ++index) {
        const QN_UI::Gadget* gadget = GetGadget(static_cast<std::size_t>(index));
        const bool school = index < kSchools;
        if (school && gadget->hover) {
            picture->SetState(PictureStateOf(index));
        }
        if ((school || index == kBack) && gadget->clicked) {
            chosen = index;
        }
    }
    if (chosen == kBack) {
        Press(kBack, kActionDelay);
    } else if (chosen != kNoAction) {
        ChooseSchool(chosen);
    }
    return false;
}

// Loads the battle at the click, not at the start, and records the press only if that worked.
// After a failure action is not set here, so Update has no school to start and the player stays on
// the screen with the message box.
void BasicTrainingScreen::ChooseSchool(std::int32_t school) {
    chosenBattle_ = LoadSchool(school);
    // A school whose battle does not load is refused here, while the player can still choose another.
    if (chosenBattle_.Get() == nullptr) {
        messageBoxScreen.Show(QN_Util::String::FromResource(kCorruptText), MessageBoxScreen::kOk, nullptr, nullptr);
        return;
    }
    Press(school, kActionDelay);
}

void BasicTrainingScreen::Update(float step) {
    // Taken before the base class's Update runs, so that DelayRanOut is told how things stood when
    // this update began.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // The order of the test matters: DelayRanOut gets the step only while a press is pending.
    if (action == kNoAction || !DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    if (action == kBack) {
        SwitchTo(mainMenuScreen);
        return;
    }
    StartSchool();
}

// Called only from Update, once kNoAction and kBack have been dealt with, so action is a school's
// index here and may be used to look up its name.
void BasicTrainingScreen::StartSchool() {
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        options->scenarioName = kSchoolNames[static_cast<std::size_t>(action)];
        options->gameType = kTrainingGameType;
        options->timeLimitChoice = kFifteenMinutes;
        options->isSavedGame = false;
        // The school is played on the side its players were made with, whatever an earlier mission chose: the
        // options' side, which the selection, the markers and the maps read, says so too.
        if (players != nullptr && players->GetPlayerCount() > 0) {
            options->localSide = players->GetLocalSide();
        }
    }
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        // The limit is in milliseconds: 15 * 60 * 1000 = 900000.
        manager->SetTimeLimit(kTimeLimitMs);
    }
    // A one-battle campaign, its players prepared as the strategic map prepares them: the battle's groups and points.
    RV_GameSystem::CurrentCampaign = chosenBattle_;
    // Has to come after the current campaign is set, since the players get their groups and points
    // from its battle.
    PreparePlayersForBattle();
    SwitchTo(taskForceScreen);
}

void BasicTrainingScreen::Render() {
    GameWindowClass::Render();
    // Drawn after the page and its gadgets, so that the fade lies over them.
    RenderFade();
}

} // namespace screens
