/*
 * A pop-up in which the Allied and Axis briefings are edited. Load copies AlliedBriefing and
 * AxisBriefing into two text boxes, so both must be set before the screen opens. HandleMouse turns
 * clicks into scrolling or into a Result, Update closes the window once there is a Result, and
 * Unload writes the boxes back only if that Result is kKept. Until then the two strings keep their
 * old texts.
 */
#include "screens/BriefingTextScreen.h"

#include "screens/EditorTexts.h"
#include "shell/audio/Audio.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"

#include <algorithm>

namespace screens {
namespace {

constexpr const char* kPagePicture = "Common\\Briefing_Txt_TAVO.bmp";
constexpr const char* kButtonPicture = "Gizmos\\Editor_But_2.bmp";
constexpr const char* kUpPicture = "Gizmos\\Scroll_Arrow_Up_2.bmp";
constexpr const char* kDownPicture = "Gizmos\\Scroll_Arrow_Down_2.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr float kTextScale = 0.5f;
constexpr std::int32_t kOpaque = 255;
constexpr float kCloseDelay = 1.0f;

constexpr QN_Util::BitmapRect kDropRect{584, 601, 602, 620};
constexpr QN_Util::BitmapRect kKeepRect{699, 601, 717, 620};
constexpr QN_Util::BitmapRect kAlliedBoxRect{262, 189, 784, 348};
constexpr QN_Util::BitmapRect kAlliedUpRect{223, 154, 244, 189};
constexpr QN_Util::BitmapRect kAlliedDownRect{223, 189, 244, 224};
constexpr QN_Util::BitmapRect kAxisBoxRect{262, 417, 784, 576};
constexpr QN_Util::BitmapRect kAxisUpRect{223, 382, 244, 417};
constexpr QN_Util::BitmapRect kAxisDownRect{223, 417, 244, 452};

// A briefing box: every printable character but the double quote, which the battle file cannot hold.
class BriefingBox : public QN_UI::TextEdit {
public:
    void OnText(const QN_Util::String& typed) override {
        std::u16string kept = typed.Text();
        // Takes out the quotes alone and passes on the rest, so that a"b typed in one piece
        // arrives as ab.
        std::erase(kept, u'"');
        TextEdit::OnText(QN_Util::String(std::move(kept)));
    }
};

// Counts a gadget that is not there as not clicked.
bool Clicked(const BriefingTextScreen& screen, std::size_t index) {
    const QN_UI::Gadget* gadget = screen.GetGadget(index);
    return gadget != nullptr && gadget->clicked;
}

} // namespace

BriefingTextScreen::BriefingTextScreen() : Screen("BriefingTextScreen", false, kPopUp, kBriefingTextState) {}

void BriefingTextScreen::AddBox(const QN_Util::BitmapRect& box, const QN_Util::String& text) {
    auto* edit = new BriefingBox();
    edit->SetFont(QN_Util::DefaultFontLarge.Get());
    edit->SetScale(kTextScale);
    edit->SetColour(0, 0, 0, kOpaque);
    edit->SetMaxLength(kMaxBriefingLength);
    edit->SetBoxRect(box);
    // A text longer than kMaxBriefingLength is cut to it here, so keeping the box afterwards
    // stores the shortened text.
    edit->SetText(text.Mid(0, std::min(text.Length(), kMaxBriefingLength)), true);
    AddGadget(edit);
}

void BriefingTextScreen::AddButton(const char* picture, const QN_Util::BitmapRect& rect) {
    auto* button = new QN_UI::Button();
    button->SetStateBitmap(QN_UI::Button::StatePressed, picture, kPictureFlags);
    button->SetRect(rect);
    button->SetClickSound(kClickSound);
    AddGadget(button);
}

void BriefingTextScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    Result = kOpen;
    // Update counts this down, but its running out closes nothing while Result is still kOpen.
    CloseDelay = kCloseDelay;
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    // The page may be missing, and the screen then goes on without its background.
    if (pages[0]) {
        pages[0]->destination = kPageRect;
        pages[0]->dirty = true;
    }
    // The gadgets are looked up by index later, and the boxes are cast to TextEdit without a
    // check, so the order of these calls must match the gadget indices.
    AddButton(kButtonPicture, kDropRect);
    AddButton(kButtonPicture, kKeepRect);
    AddBox(kAlliedBoxRect, AlliedBriefing);
    AddButton(kUpPicture, kAlliedUpRect);
    AddButton(kDownPicture, kAlliedDownRect);
    AddBox(kAxisBoxRect, AxisBriefing);
    AddButton(kUpPicture, kAxisUpRect);
    AddButton(kDownPicture, kAxisDownRect);
    SetFocus(GetGadget(kAlliedBox));
    loaded = true;
}

void BriefingTextScreen::Unload() {
    if (!loaded) {
        return;
    }
    // The texts are read before the base class unloads, while the boxes are still there. Any other
    // Result leaves both briefings as they were.
    if (Result == kKept) {
        AlliedBriefing = static_cast<const QN_UI::TextEdit*>(GetGadget(kAlliedBox))->GetText();
        AxisBriefing = static_cast<const QN_UI::TextEdit*>(GetGadget(kAxisBox))->GetText();
    }
    GameWindowClass::Unload();
}

// Moves the box only while there is something to see in that direction. With 12 lines of which 8
// are visible, lastPage is 4 and the first line runs from 0 to 4; with 5 lines it is 0 and neither
// arrow moves the text. The test looks at the position before the step, so lines should be -1 or
// 1, as HandleMouse passes.
void BriefingTextScreen::ScrollBox(std::size_t box, std::int32_t lines) const {
    auto* edit = static_cast<QN_UI::TextEdit*>(GetGadget(box));
    const std::int32_t lastPage = std::max(edit->GetLineCount() - edit->GetVisibleLineCount(), 0);
    const std::int32_t first = edit->GetFirstLine();
    if ((lines < 0 && first > 0) || (lines > 0 && first < lastPage)) {
        edit->SetFirstLine(first + lines);
    }
}

bool BriefingTextScreen::HandleMouse(float step) {
    // Once a button has settled the Result, further mouse input is ignored, so the choice cannot
    // change before the window closes.
    if (Result != kOpen) {
        return false;
    }
    const bool handled = GameWindowClass::HandleMouse(step);
    if (Clicked(*this, kDropButton)) {
        Result = kDropped;
        // With no delay left, the next Update closes the window. Should both buttons report a
        // click in one pass, the keep button, tested second, wins.
        CloseDelay = 0.0f;
    }
    if (Clicked(*this, kKeepButton)) {
        Result = kKept;
        CloseDelay = 0.0f;
    }
    const struct {
        std::size_t button;
        std::size_t box;
        std::int32_t lines;
    } scrolls[] = {
        {kAlliedUp, kAlliedBox, -1}, {kAlliedDown, kAlliedBox, 1}, {kAxisUp, kAxisBox, -1}, {kAxisDown, kAxisBox, 1}};
    for (const auto& scroll : scrolls) {
        if (Clicked(*this, scroll.button)) {
            ScrollBox(scroll.box, scroll.lines);
        }
    }
    return handled;
}

void BriefingTextScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // The step of the first update after opening is not counted towards the delay.
    if (!firstAfterOpen) {
        CloseDelay -= step;
    }
    if (CloseDelay <= 0.0f && Result != kOpen) {
        // Without a window stack the screen stays open, and each later update tries again, as the
        // delay stays run out.
        if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
            stack->Close(this);
        }
    }
}

void BriefingTextScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
