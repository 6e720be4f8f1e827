/*
 * Builds what the debriefing screen shows: two result pictures, eight numbers, the victory text, a
 * plate and five buttons. The order of adding sets the gadget indices by which the screen finds
 * its buttons, so a gadget put in between or moved shifts those after it. The numbers are read
 * once, from the battle and the map manager, so both have to be there still when the screen loads.
 * Without a running campaign, the next battle and save buttons are turned off.
 */
#include "screens/DebriefingScreen.h"

#include "ai/MapManager.h"
#include "battle/records/Scenario.h"
#include "gamedata/Campaign.h"
#include "screens/DebriefingResults.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/TextEdit.h"

#include <array>

namespace screens {
namespace {

using Rect = QN_Util::BitmapRect;

constexpr std::int32_t kPictureFlags = 0;
constexpr const char* kClickSound = "ClickD.wav";
constexpr const char* kHoverSound = "highbeep.wav";
constexpr float kTextScale = 0.7f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kAllies = 0;
constexpr std::int32_t kAxis = 1;
// The battle's statistics, by what was lost: men, and vehicles by the kind of their type (kinds 4 and 5, kinds 0-3).
constexpr std::int32_t kMenLost = 0;
constexpr std::int32_t kVehiclesOfKinds4And5Lost = 1;
constexpr std::int32_t kVehiclesOfKinds0To3Lost = 3;

QN_UI::Gadget* MakePicture(const Rect& rect, const QN_Util::String& picture) {
    auto* gadget = new QN_UI::Gadget();
    gadget->SetRect(rect);
    // With no picture the gadget stays blank but is still made, so the indices of those after it
    // do not shift.
    if (!picture.IsEmpty()) {
        gadget->SetStateBitmap(0, picture, kPictureFlags);
    }
    return gadget;
}

QN_UI::TextEdit* MakeText(const Rect& rect, QN_Util::Font2* font, const QN_Util::String& text, std::int32_t alignment) {
    auto* box = new QN_UI::TextEdit();
    box->SetRect(rect);
    box->SetBoxRect(rect);
    box->SetFont(font);
    // The number boxes are lower than a line of the font at the text's scale: their digits keep within them.
    box->SetScaleToFit(kTextScale);
    box->SetColour(0, 0, 0, kOpaque);
    box->SetAlignment(alignment);
    box->SetText(text, true);
    // The box is a text entry by type; disabled, it only displays.
    box->Disable();
    return box;
}

// A button whose pressed and hover looks are the part `cut` of the picture; the background shows at rest.
QN_UI::Button* MakeButton(const Rect& rect, const char* picture, bool hoverSound, const Rect* cut = nullptr) {
    auto* button = new QN_UI::Button();
    button->SetRect(rect);
    for (const std::uint32_t state : {QN_UI::Button::StatePressed, QN_UI::Button::StateHovered}) {
        button->SetStateBitmap(state, picture, kPictureFlags);
        QN_Util::Bitmap* look = button->GetStateBitmap(state);
        // Without a cut the whole picture is used. The look can be null, so it is tested before
        // its source is changed.
        if (cut != nullptr && look != nullptr) {
            look->source = *cut;
            look->dirty = true;
        }
    }
    if (hoverSound) {
        button->SetHoverSound(kHoverSound);
    }
    button->SetClickSound(kClickSound);
    return button;
}

// Despite its name the counter is asked for vehicles here as well as men; `statistic` chooses
// which. Without a battle the loss is 0.
std::int32_t Lost(std::int32_t side, std::int32_t statistic) {
    const battle::scenario* state = battle::scenario_instance;
    return state != nullptr ? state->count_soldiers(side, statistic) : 0;
}

std::int32_t Points(std::int32_t side) {
    const RVI::CMapManager* map = RVI::theMapManager;
    return debriefing::ShownPoints(map != nullptr ? map->GetVictoryPoints(side) : 0);
}

} // namespace

void DebriefingScreen::AddGadgets() {
    // The levels were taken by TakeResults, now or at an earlier opening. One outside 0-4 yields
    // an empty name and so a blank picture.
    AddGadget(MakePicture({55, 199, 454, 244}, debriefing::ResultPicture(kAllies, alliedLevel)));
    AddGadget(MakePicture({55, 424, 454, 469}, debriefing::ResultPicture(kAxis, axisLevel)));
    // Under each side's picture what it inflicted on the other, then the points it holds.
    const std::array<Rect, 4> alliedBlock{
        {{112, 254, 150, 276}, {112, 291, 150, 313}, {112, 328, 150, 349}, {100, 365, 150, 387}}};
    const std::array<Rect, 4> axisBlock{
        {{112, 478, 150, 500}, {112, 515, 150, 537}, {112, 552, 150, 573}, {100, 589, 150, 611}}};
    for (const std::int32_t side : {kAllies, kAxis}) {
        const std::array<Rect, 4>& block = side == kAllies ? alliedBlock : axisBlock;
        // With the sides numbered 0 and 1, `1 - side` is the other one: the Allied block shows
        // what the Axis lost. The rows do not follow the statistics' numbers: the second takes
        // statistic 3 and the third statistic 1. The points in the last row are the side's own.
        const std::array<std::int32_t, 4> numbers{Lost(1 - side, kMenLost), Lost(1 - side, kVehiclesOfKinds0To3Lost),
                                                  Lost(1 - side, kVehiclesOfKinds4And5Lost), Points(side)};
        for (std::size_t row = 0; row < block.size(); ++row) {
            AddGadget(
                MakeText(block[row], font_.Get(), QN_Util::String::FromInt(numbers[row]), QN_UI::TextEdit::AlignRight));
        }
    }
    AddGadget(MakeText({512, 223, 930, 616}, font_.Get(), victoryText, QN_UI::TextEdit::AlignLeft));
    // Covers x 353 to 661, exactly the two buttons that meet at 507. It is only a picture, so it
    // is disabled.
    QN_UI::Gadget* plate = MakePicture({353, 710, 661, 768}, "Gizmos\\Camp_Ops_Plate.bmp");
    plate->Disable();
    AddGadget(plate);
    // Both cuts are 154 wide, as their buttons are: each button shows its own half of a picture
    // 308 wide.
    constexpr Rect kNextHalf{154, 0, 308, 58};
    constexpr Rect kSaveHalf{0, 0, 154, 58};
    AddGadget(MakeButton({507, 710, 661, 768}, "Gizmos\\Next_Battle_DS.bmp", true, &kNextHalf));
    AddGadget(MakeButton({353, 710, 507, 768}, "Gizmos\\Save_Game_DS.bmp", false, &kSaveHalf));
    AddGadget(MakeButton({234, 666, 315, 704}, "Gizmos\\To_SD.bmp", true));
    AddGadget(MakeButton({709, 666, 790, 704}, "Gizmos\\To_MS.bmp", true));
    AddGadget(MakeButton({957, 300, 979, 323}, "Gizmos\\View_Video_On.bmp", true));
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    // On a first opening the campaign has been advanced by now, so one that ended with this battle
    // already counts as finished here.
    if (campaign == nullptr || campaign->IsFinished()) {
        plate->Hide();
        GetGadget(kNextBattle)->Disable();
        GetGadget(kSaveGame)->Disable();
    }
}

} // namespace screens
