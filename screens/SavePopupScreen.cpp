#include "screens/SavePopupScreen.h"

#include "shell/audio/Audio.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"

#include <string>

namespace screens {
namespace {

constexpr const char* kWindowPicture = "Common\\Savegame_Window_TAVO.bmp";
constexpr const char* kButtonPicture = "Gizmos\\Editor_But_2.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr float kNameScale = 0.6f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kLeft = SavePopupScreen::kWindowRect.left;
constexpr std::int32_t kTop = SavePopupScreen::kWindowRect.top;

QN_UI::Button* MakeButton(std::int32_t left) {
    auto* button = new QN_UI::Button();
    button->SetRect({kLeft + left, kTop + 93, kLeft + left + 18, kTop + 112});
    button->SetStateBitmap(QN_UI::Button::StatePressed, kButtonPicture, kPictureFlags);
    button->SetClickSound(kClickSound);
    return button;
}

// The part of a name the field could have taken by typing: a name from elsewhere (a saved game's file name) may hold
// characters, separators among them, that a typed one cannot.
QN_Util::String AcceptedPart(const QN_Util::String& name) {
    const std::string accepted = SavePopupScreen::kNameCharacters;
    std::string kept;
    for (const char character : std::string(name.ToChars())) {
        if (accepted.find(character) != std::string::npos &&
            kept.size() < static_cast<std::size_t>(SavePopupScreen::kMaxNameLength)) {
            kept.push_back(character);
        }
    }
    return QN_Util::String(kept.c_str());
}

QN_UI::TextEdit* MakeNameEntry(const QN_Util::String& name) {
    auto* entry = new QN_UI::TextEdit();
    const QN_UI::GadgetRect rect{kLeft + 32, kTop + 51, kLeft + 315, kTop + 68};
    entry->SetRect(rect);
    entry->SetBoxRect(rect);
    entry->SetFont(QN_Util::DefaultFontLarge.Get());
    // The field is lower than a line of the font at the name's scale: the name keeps its descenders within it.
    entry->SetScaleToFit(kNameScale);
    entry->SetColour(0, 0, 0, kOpaque);
    entry->SetMaxLength(SavePopupScreen::kMaxNameLength);
    entry->SetAllowedChars(SavePopupScreen::kNameCharacters);
    entry->SetText(AcceptedPart(name), true);
    return entry;
}

} // namespace

SavePopupScreen::SavePopupScreen() : Screen("SavePopupScreen", false, kPopUp, kLeavesScreenState) {}

void SavePopupScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    delay = 1.0f;
    SetPageBitmap(0, kWindowPicture, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kWindowRect;
        pages[0]->dirty = true;
    }
    AddGadget(MakeButton(64));
    AddGadget(MakeButton(235));
    GetGadget(kConfirm)->Disable();
    AddGadget(MakeNameEntry(name));
    SetFocus(GetGadget(kName));
    loaded = true;
}

void SavePopupScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
        callback = nullptr;
    }
}

QN_Util::String SavePopupScreen::TypedName() const {
    const auto* entry = static_cast<const QN_UI::TextEdit*>(GetGadget(kName));
    const std::string typed = entry != nullptr ? entry->GetText().ToChars() : "";
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) {
        return QN_Util::String();
    }
    return QN_Util::String(typed.substr(first, typed.find_last_not_of(' ') + 1 - first).c_str());
}

bool SavePopupScreen::HandleMouse(float step) {
    if (action != kNoAction) {
        return true;
    }
    GameWindowClass::HandleMouse(step);
    QN_UI::Gadget* confirm = GetGadget(kConfirm);
    if (GetGadget(kCancel)->clicked) {
        action = kCancelled;
        delay = 0.0f;
    } else if (confirm->clicked) {
        Confirm();
    }
    // The button follows the text on every pass, so a name typed since the last one enables it.
    if (TypedName().IsEmpty()) {
        confirm->Disable();
    } else {
        confirm->Enable();
    }
    return true;
}

// The text is tested as it stands at the click: a field emptied in the same pass confirms nothing.
void SavePopupScreen::Confirm() {
    const QN_Util::String typed = TypedName();
    if (typed.IsEmpty()) {
        return;
    }
    action = kConfirmed;
    delay = 0.0f;
    name = typed;
    if (callback != nullptr) {
        callback();
    }
}

bool SavePopupScreen::HandleKey(float step) {
    GameWindowClass::HandleKey(step);
    // The window below takes no keys while the name is typed.
    return true;
}

void SavePopupScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    if (action != kNoAction && DelayRanOut(firstAfterOpen, step) && visible) {
        Close();
    }
}

void SavePopupScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
