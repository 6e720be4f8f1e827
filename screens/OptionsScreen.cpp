/*
 * Shows the game's settings and lets the player change them on copies held in the screen. Load
 * copies the options record first and then builds the gadgets from the copies. Mouse clicks change
 * only the copies and the gadgets. Update compares the music copy with what is playing at each
 * step, and once the delay after Back has run out it writes the copies to the record, saves it and
 * switches to the main menu. Gadgets are found by index, so the order in which they are added has
 * to match the Gadget enumeration.
 */
#include "screens/OptionsScreen.h"

#include "gamedata/AIOptionsC.h"
#include "screens/FrontEndButtons.h"
#include "screens/RadioGroup.h"
#include "screens/StaticScreens.h"
#include "screens/TextureSettings.h"
#include "shell/audio/Audio.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/Radio.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"

#include <algorithm>

namespace screens {
namespace {

using Rect = QN_Util::BitmapRect;

constexpr const char* kPagePicture = "Options\\OptionsScreen_TAVO.bmp";
constexpr Rect kFullScreen{0, 0, 1024, 768};
constexpr const char* kOnPicture = "Gizmos\\On_Button.bmp";
constexpr const char* kVoicePicture = "Gizmos\\Green_Button_1.bmp";
constexpr const char* kBackPicture = "Gizmos\\Back_Arrow.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr const char* kHoverSound = "highbeep.wav";
constexpr const char* kMusic = "music0.wav";
constexpr const char* kDigits = "0123456789";
constexpr std::int32_t kDigitCount = 3;
constexpr float kDigitScale = 0.7f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kPictureFlags = 0;
using Record = QN_AI::AIOptionsC;
constexpr std::int32_t kMaxViewRange = static_cast<std::int32_t>(Record::kMaxViewRange);
// The ambience radio's options are ordered gunfire, birds, none.
constexpr std::array<std::int32_t, 3> kAmbienceOfOption{OptionsScreen::kGunfire, OptionsScreen::kBirds,
                                                        OptionsScreen::kNoAmbience};

// A number display rather than an entry: the box is disabled, and StepValue rewrites its text when
// a button beside it is clicked.
QN_UI::TextEdit* MakeDigitBox(const Rect& rect, std::int32_t value) {
    auto* box = new QN_UI::TextEdit();
    box->SetRect(rect);
    box->SetBoxRect(rect);
    box->SetFont(QN_Util::DefaultFontLarge.Get());
    box->SetAlignment(QN_UI::TextEdit::AlignRight);
    box->SetMaxLength(kDigitCount);
    box->SetScale(kDigitScale);
    box->SetColour(0, 0, 0, kOpaque);
    box->SetAllowedChars(kDigits);
    box->SetText(QN_Util::String::FromInt(value), true);
    box->Disable();
    return box;
}

// The enabled flag covers the state at load, when the value may already stand at an end of its
// table; StepValue looks after it from then on.
QN_UI::Button* StepButton(const Rect& rect, bool plus, bool enabled) {
    QN_UI::Button* button = MakeStepButton(rect, plus);
    if (!enabled) {
        button->Disable();
    }
    return button;
}

// The state set here must equal the copy, because HandleMouse flips the copy on a click and does
// not read the switch's state.
QN_UI::Switch* MakeSwitch(const Rect& rect, bool on) {
    auto* button = new QN_UI::Switch();
    button->SetRect(rect);
    button->SetStateBitmap(QN_UI::Switch::StateOn, kOnPicture, kPictureFlags);
    button->SetClickSound(kClickSound);
    button->SetState(on ? QN_UI::Switch::StateOn : QN_UI::Switch::StateOff);
    return button;
}

QN_UI::Radio* MakeRadio(const char* picture, std::initializer_list<Rect> options, std::int32_t chosen) {
    QN_UI::Radio* radio = MakeRadioGroup(picture, options, kClickSound);
    radio->SetState(chosen);
    return radio;
}

// Any recorded value other than birds or gunfire becomes no ambience, and WriteBack then stores
// kNoAmbience in its place.
std::int32_t AmbienceChoiceOf(std::int32_t recorded) {
    switch (recorded) {
        case Record::kBirdsAmbience:
            return OptionsScreen::kBirds;
        case Record::kGunfireAmbience:
            return OptionsScreen::kGunfire;
        default:
            return OptionsScreen::kNoAmbience;
    }
}

// The inverse of kAmbienceOfOption: birds is choice 0 but the radio's option 1. The table holds
// all three choices; for another value the result would be 3, past the last option.
std::int32_t OptionOfAmbience(std::int32_t choice) {
    const auto found = std::find(kAmbienceOfOption.begin(), kAmbienceOfOption.end(), choice);
    return static_cast<std::int32_t>(found - kAmbienceOfOption.begin());
}

// Compares by value, not position, so a value that lies outside the table, such as a view range of
// 120, counts as neither first nor last and leaves both buttons enabled.
template <std::size_t N>
bool IsFirst(std::int32_t value, const std::array<std::int32_t, N>& steps) {
    return value == steps.front();
}

template <std::size_t N>
bool IsLast(std::int32_t value, const std::array<std::int32_t, N>& steps) {
    return value == steps.back();
}

} // namespace

OptionsScreen::OptionsScreen() : Screen("OptionsScreen", false, kFrontEnd, kClearsScreenState) {}

// Without an options record the copies keep what they held, at first the defaults in the class.
void OptionsScreen::TakeCopies() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    viewRange = static_cast<std::int32_t>(options->soldierViewRange);
    highResTextures = options->highResTextures;
    trees = options->showTrees;
    soldierMarkers = options->showGroupMarkers;
    orderMarkers = options->showOrderMarkers;
    weatherEffects = options->showWeatherGlobe;
    // The jump map and orders menu settings have no gadget here; they pass through the copies and
    // go back unchanged.
    jumpMap = options->showJumpMap;
    ordersMenu = options->showOrdersMenu;
    music = options->musicOn;
    movementSounds = options->vehicleSounds;
    ambience = AmbienceChoiceOf(options->ambience);
    germanVoicesNative = options->germanVoicesNative;
    frenchVoicesNative = options->frenchVoicesNative;
    minHeight = options->cameraMinHeight;
    maxHeight = options->cameraMaxHeight;
}

// Each box is followed by its minus and then its plus button, because StepValue reaches them as
// box + 1 and box + 2. A new gadget needs its enumerator at the same place in the list.
void OptionsScreen::AddGadgets() {
    AddGadget(MakeDigitBox({125, 619, 179, 649}, viewRange));
    AddGadget(StepButton({97, 617, 121, 643}, false, !IsFirst(viewRange, kViewRangeSteps)));
    AddGadget(StepButton({185, 618, 209, 643}, true, !IsLast(viewRange, kViewRangeSteps)));
    // In the two-way radios option 0 stands for true, so true selects 0; HandleMouse reads them
    // back the same way.
    AddGadget(MakeRadio(kOnPicture, {{65, 288, 118, 304}, {181, 288, 234, 304}}, highResTextures ? 0 : 1));
    AddGadget(MakeSwitch({181, 350, 234, 366}, trees));
    AddGadget(MakeSwitch({181, 412, 234, 428}, soldierMarkers));
    AddGadget(MakeSwitch({181, 472, 234, 488}, orderMarkers));
    AddGadget(MakeSwitch({181, 532, 234, 548}, weatherEffects));
    AddGadget(MakeSwitch({891, 278, 944, 294}, music));
    AddGadget(MakeSwitch({891, 322, 944, 338}, movementSounds));
    AddGadget(MakeRadio(kOnPicture, {{892, 401, 945, 417}, {892, 447, 945, 463}, {891, 493, 944, 509}},
                        OptionOfAmbience(ambience)));
    AddGadget(MakeRadio(kVoicePicture, {{815, 577, 853, 593}, {913, 577, 951, 593}}, germanVoicesNative ? 0 : 1));
    AddGadget(MakeRadio(kVoicePicture, {{815, 629, 853, 645}, {913, 629, 951, 645}}, frenchVoicesNative ? 0 : 1));
    AddGadget(MakeDigitBox({567, 300, 621, 323}, minHeight));
    AddGadget(StepButton({540, 300, 564, 326}, false, !IsFirst(minHeight, kMinHeightSteps)));
    AddGadget(StepButton({628, 301, 652, 326}, true, !IsLast(minHeight, kMinHeightSteps)));
    AddGadget(MakeDigitBox({567, 249, 621, 272}, maxHeight));
    AddGadget(StepButton({539, 248, 563, 274}, false, !IsFirst(maxHeight, kMaxHeightSteps)));
    AddGadget(StepButton({627, 249, 651, 274}, true, !IsLast(maxHeight, kMaxHeightSteps)));
    auto* back = new QN_UI::Button();
    back->SetRect({269, 665, 351, 708});
    back->SetStateBitmap(QN_UI::Button::StatePressed, kBackPicture, kPictureFlags);
    back->SetStateBitmap(QN_UI::Button::StateHovered, kBackPicture, kPictureFlags);
    back->SetHoverSound(kHoverSound);
    back->SetClickSound(kClickSound);
    AddGadget(back);
}

// TakeCopies comes before AddGadgets, which reads the copies for the boxes, switches, radios and
// step buttons. A screen that is already loaded returns at once, which keeps the player's unsaved
// changes and avoids a second set of gadgets.
void OptionsScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    delay = 1.0f;
    TakeCopies();
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    pages[0]->destination = kFullScreen;
    pages[0]->dirty = true;
    AddGadgets();
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void OptionsScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
}

// Moves by position in the table: with 14 in the minimum height table, at index 2, a direction of
// 1 gives index 3 and so 20. At either end, or when the value is not in the table, it stays as it
// is. The buttons and the text are then refreshed in every case.
void OptionsScreen::StepValue(std::int32_t& value, const std::array<std::int32_t, 5>& steps, std::int32_t direction,
                              std::int32_t box) {
    const auto at = std::find(steps.begin(), steps.end(), value);
    if (at != steps.end()) {
        const std::ptrdiff_t index = (at - steps.begin()) + direction;
        if (index >= 0 && index < static_cast<std::ptrdiff_t>(steps.size())) {
            value = steps[static_cast<std::size_t>(index)];
        }
    }
    QN_UI::Gadget* minus = GetGadget(static_cast<std::size_t>(box + 1));
    QN_UI::Gadget* plus = GetGadget(static_cast<std::size_t>(box + 2));
    if (IsFirst(value, steps)) {
        minus->Disable();
    } else {
        minus->Enable();
    }
    if (IsLast(value, steps)) {
        plus->Disable();
    } else {
        plus->Enable();
    }
    static_cast<QN_UI::TextEdit*>(GetGadget(static_cast<std::size_t>(box)))
        ->SetText(QN_Util::String::FromInt(value), true);
}

// Clicks are read from the gadgets after the base class has handled the mouse. Switches flip their
// copy, radios are read by their state, and Back only records an action for Update to carry out
// after the delay. The result is false in every case.
bool OptionsScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    for (std::int32_t index = 0; index < kGadgetCount; ++index) {
        const QN_UI::Gadget* gadget = GetGadget(static_cast<std::size_t>(index));
        if (gadget == nullptr || !gadget->clicked) {
            continue;
        }
        switch (index) {
            case kViewRangeMinus:
            case kViewRangePlus:
                StepValue(viewRange, kViewRangeSteps, index == kViewRangeMinus ? -1 : 1, kViewRangeBox);
                break;
            case kMinHeightMinus:
            case kMinHeightPlus:
                StepValue(minHeight, kMinHeightSteps, index == kMinHeightMinus ? -1 : 1, kMinHeightBox);
                break;
            case kMaxHeightMinus:
            case kMaxHeightPlus:
                StepValue(maxHeight, kMaxHeightSteps, index == kMaxHeightMinus ? -1 : 1, kMaxHeightBox);
                break;
            case kTextureRadio:
                highResTextures = gadget->state == 0;
                break;
            case kTreesSwitch:
                trees = !trees;
                break;
            case kSoldierMarkersSwitch:
                soldierMarkers = !soldierMarkers;
                break;
            case kOrderMarkersSwitch:
                orderMarkers = !orderMarkers;
                break;
            case kWeatherSwitch:
                weatherEffects = !weatherEffects;
                break;
            case kMusicSwitch:
                music = !music;
                break;
            case kMovementSoundsSwitch:
                movementSounds = !movementSounds;
                break;
            case kAmbienceRadio:
                // The clamp keeps the index inside the three-entry table whatever state the radio
                // reports.
                ambience = kAmbienceOfOption[static_cast<std::size_t>(std::clamp(gadget->state, 0, 2))];
                break;
            case kGermanVoicesRadio:
                germanVoicesNative = gadget->state == 0;
                break;
            case kFrenchVoicesRadio:
                frenchVoicesNative = gadget->state == 0;
                break;
            case kBack:
                action = kBack;
                break;
            default:
                break;
        }
    }
    if (action != kNoAction) {
        Press(action, kActionDelay);
    }
    return false;
}

// Acts only when the copy and the playback disagree, so it can run at each Update without
// restarting the track, and a track that has ended is started again while music is on.
void OptionsScreen::PreviewMusic() const {
    if (!music && shell::is_music_playing()) {
        shell::stop_music();
    } else if (music && !shell::is_music_playing()) {
        shell::play_music(kMusic);
    }
}

// Clamps the numbers to the record's limits and stores everything in memory; Update does the
// saving.
void OptionsScreen::WriteBack() const {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    options->soldierViewRange = static_cast<float>(std::clamp(viewRange, 0, kMaxViewRange));
    // Compared before the assignment, since the texture folders are set and the trees released
    // only when the setting really changed. On a second Back after a failed save, with the texture
    // choice left alone, the record already matches and this is skipped.
    if (highResTextures != options->highResTextures) {
        options->highResTextures = highResTextures;
        if (TextureSettings* world = textureSettings.Get()) {
            world->SetTextureFolders(highResTextures ? 1 : 0);
            world->ReleaseTrees();
        }
    }
    options->showTrees = trees;
    options->showGroupMarkers = soldierMarkers;
    options->showOrderMarkers = orderMarkers;
    options->showWeatherGlobe = weatherEffects;
    options->showJumpMap = jumpMap;
    options->showOrdersMenu = ordersMenu;
    options->musicOn = music;
    options->vehicleSounds = movementSounds;
    options->cameraMinHeight = std::clamp(minHeight, Record::kMinCameraLow, Record::kMaxCameraLow);
    options->cameraMaxHeight = std::clamp(maxHeight, Record::kMinCameraHigh, Record::kMaxCameraHigh);
    options->ambience = ambience == kBirds     ? Record::kBirdsAmbience
                        : ambience == kGunfire ? Record::kGunfireAmbience
                                               : Record::kNoAmbience;
    options->germanVoicesNative = germanVoicesNative;
    options->frenchVoicesNative = frenchVoicesNative;
}

void OptionsScreen::Update(float step) {
    // Read before the base class runs, so that DelayRanOut gets the flag as it stood when the step
    // began.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    PreviewMusic();
    if (action == kNoAction || !DelayRanOut(firstAfterOpen, step) || action != kBack) {
        return;
    }
    WriteBack();
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options != nullptr && !options->Save()) {
        // The settings hold for this run; the player learns that they will not outlast it and may try again.
        action = kNoAction;
        StartFade(kFadeFromBlack, kFadeSeconds);
        messageBoxScreen.Show(kSaveFailedText, MessageBoxScreen::kOk, nullptr, nullptr);
        return;
    }
    SwitchTo(mainMenuScreen);
}

void OptionsScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
