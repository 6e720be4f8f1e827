/*
 * Shows the title menu and leads from it to the other screens or out of the program. Load sets up
 * the picture, the music and the buttons and starts the fade from black. HandleMouse turns a click
 * into a pending action, and Update carries it out once the press delay has run out, by swapping
 * windows or asking the program to quit. One number serves as a button's place in the table, its
 * gadget index and its action, so these three orders must stay the same.
 */
#include "screens/MainMenuScreen.h"

#include "gamedata/AIOptionsC.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/Button.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"
#include "util/Version.h"

#include <array>

namespace screens {
namespace {

constexpr const char* kTitlePicture = "MainMenu/Main_Screen_TAVO.bmp";
constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr const char* kTitleMusic = "music0.wav";
constexpr const char* kHoverSound = "highbeep.wav";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kButtonTop = 666;
constexpr std::int32_t kButtonBottom = 704;
constexpr std::int32_t kPictureFlags = 0;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
// Right-aligned at the point, filtered linearly.
constexpr std::int32_t kLabelFlags = QN_Util::Font2::kDrawRight | QN_Util::Font2::kDrawLinear;

// Only the horizontal extent differs between buttons; kButtonTop and kButtonBottom serve the whole
// row. An entry's position in the table decides what it does: the last one, at 867 to 956, is
// gadget 5 and therefore kTraining.
struct ButtonPlace {
    std::int32_t left;
    std::int32_t right;
    const char* picture;
};
// The page picture draws the buttons at rest; the gadgets add their pressed and hover pictures.
constexpr std::array<ButtonPlace, MainMenuScreen::kButtonCount> kButtons = {{
    {201, 290, "Gizmos\\Green_Button.bmp"},
    {332, 421, "Gizmos\\Blue_Button.bmp"},
    {465, 554, "Gizmos\\Grey_Button.bmp"},
    {599, 688, "Gizmos\\Yellow_Button.bmp"},
    {733, 822, "Gizmos\\Red_Button.bmp"},
    {867, 956, "Gizmos\\Brown_Button.bmp"},
}};

// The music follows the options' switch; music that already plays is not restarted.
void StartOrStopMusic() {
    // Without an options record the music is left as it is, neither started nor stopped.
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options != nullptr && !options->musicOn) {
        shell::stop_music();
    } else if (options != nullptr && !shell::is_music_playing()) {
        shell::play_music(kTitleMusic);
    }
}

} // namespace

MainMenuScreen::MainMenuScreen() : Screen("MainMenuScreen", false, kFrontEnd, kClearsScreenState) {}

void MainMenuScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    font = QN_Util::DefaultFontLarge;
    // The colour is set on the font that DefaultFontLarge refers to, not on a copy, so text drawn
    // elsewhere with that font is affected too.
    if (font) {
        font->colour = kOpaqueBlack;
    }
    StartOrStopMusic();
    // Update leaves the action set when it switches screens. Without this reset, a reopened menu
    // would act on the previous visit's choice again.
    action = kNoAction;
    delay = 1.0f;
    SetPageBitmap(0, kTitlePicture, kPictureFlags);
    pages[0]->destination = kFullScreen;
    pages[0]->dirty = true;
    for (const ButtonPlace& place : kButtons) {
        auto* button = new QN_UI::Button();
        button->SetRect({place.left, kButtonTop, place.right, kButtonBottom});
        button->SetStateBitmap(QN_UI::Button::StatePressed, place.picture, kPictureFlags);
        button->SetStateBitmap(QN_UI::Button::StateHovered, place.picture, kPictureFlags);
        button->SetHoverSound(kHoverSound);
        button->SetClickSound(kClickSound);
        AddGadget(button);
    }
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void MainMenuScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    // Released even if the screen was not loaded; Load takes the reference anew.
    font.Reset();
}

bool MainMenuScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    // The loop index goes to Press as the action, which is right only while the gadgets stand in
    // the order of the Button enum.
    for (std::int32_t index = 0; index < kButtonCount; ++index) {
        const QN_UI::Gadget* button = GetGadget(static_cast<std::size_t>(index));
        if (button != nullptr && button->clicked) {
            Press(index, kActionDelay);
        }
    }
    // The base class's result is dropped, so the caller is told the same whether or not a button
    // was clicked.
    return false;
}

void MainMenuScreen::Update(float step) {
    // Read before the base update runs, so that DelayRanOut gets the value this pass began with.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // The action is tested first, so DelayRanOut is not called until a button has been pressed.
    if (action == kNoAction || !DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    // Each case that reaches the end of the switch sets this, and the default returns, so Open
    // below does not receive null.
    shell::GameWindowClass* next = nullptr;
    switch (action) {
        case kMissions:
            next = &gameScreen;
            break;
        case kMultiplayer:
            next = &multiplayerScreen;
            break;
        case kEditor:
            next = &editorScreen;
            break;
        case kOptions:
            next = &optionsScreen;
            break;
        case kTraining:
            next = &basicTrainingScreen;
            break;
        // kQuit has no case of its own and lands here.
        default:
            // The loop ends at its next pass; the menu stays, faded to black.
            shell::AppRecord.quitRequested = 1;
            return;
    }
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        // The menu closes before the next screen opens.
        stack->Close(this);
        stack->Open(next, 0);
    }
}

void MainMenuScreen::Render() {
    GameWindowClass::Render();
    if (font) {
        font->DrawText(QN_Util::VersionLabel, kLabelRight, kLabelY, kLabelScale, kLabelScale, kLabelFlags);
    }
    // Drawn last, so that the fade covers the version label as well as the page and its buttons.
    RenderFade();
}

} // namespace screens
