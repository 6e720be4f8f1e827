/*
 * Paints a full 1024 x 768 menu page with its controls at rest, and separate small pictures of
 * those controls lit. The page and the small pictures share the same painting routines and sizes:
 * a routine takes a top-left corner, which is the control's place on the page or 0, 0 in its own
 * picture. A lit picture laid over the page therefore covers its resting control exactly, as long
 * as the rectangles and the picture sizes below agree. The public function at the end collects the
 * page first and then the lit pictures.
 */
#include "tools/datakit/screens/MissionSelectionPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <string>
#include <string_view>

namespace datakit {
namespace {

constexpr std::int32_t kPageWidth = 1024;
constexpr std::int32_t kPageHeight = 768;
constexpr std::uint32_t kLabelInk = kButtonLabelInk;
constexpr std::uint32_t kPageFace = 0x5C6440;
constexpr std::uint32_t kListParchment = 0xE8DCC0;
constexpr std::uint32_t kRestingFace = 0x6C5C3C;
constexpr std::uint32_t kLitInk = kLitLabelInk;
constexpr std::int32_t kPageWordScale = 2;
// The time-limit picture's split into quadrants, from its top-left corner.
constexpr std::int32_t kTimerSplitX = 62;
constexpr std::int32_t kTimerSplitY = 53;
// The picture's size must equal that of kTimerRect on the page: 461 - 318 = 143 and 650 - 535 =
// 115.
constexpr std::int32_t kTimerWidth = 143;
constexpr std::int32_t kTimerHeight = 115;
// The tabs' left edges within the tab picture, and its right edge.
constexpr std::array<std::int32_t, 4> kTabEdges{112, 183, 253, 323};
constexpr std::int32_t kTabHeight = 53;

struct PageLabel {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};

// The score factors' columns carry their side over them and share the word between them.
constexpr std::array<PageLabel, 19> kPageWords{{
    {72, 236, "SIDE"},          {53, 337, "ALLIED"},
    {124, 379, "SCORE"},        {195, 337, "AXIS"},
    {112, 496, "NO RATINGS"},   {112, 519, "NO MORALE"},
    {112, 542, "ALL VISIBLE"},  {112, 565, "CAPTURE ENDS"},
    {60, 596, "FIRE MODIFIER"}, {510, 521, "SUPPORT DELAY"},
    {496, 548, "BARRAGE"},      {532, 587, "LINE"},
    {520, 626, "SMOKE"},        {733, 350, "SLOW  NORMAL  FAST"},
    {784, 230, "AUTO PAUSE"},   {784, 261, "INTERVAL"},
    {784, 300, "CONTROL"},      {318, 518, "TIME LIMIT"},
    {791, 432, "MAP"},
}};
// "PAGE" over the two scroll buttons, in the room left of the list.
constexpr PictureRect kPageWordRoom{274, 296, 317, 311};
constexpr float kPageWordRoomScale = 1.5f;

// The page's controls at rest: the switches, radio options, step buttons, Back, Next, scroll buttons, map tab and
// saved switch.
constexpr std::array<PictureRect, 31> kPageControls{{
    {72, 258, 144, 333},  {167, 258, 242, 333}, {68, 352, 107, 372},  {68, 375, 107, 395},  {68, 398, 107, 418},
    {198, 352, 237, 372}, {198, 375, 237, 395}, {198, 398, 237, 418}, {67, 492, 106, 512},  {67, 515, 106, 535},
    {67, 538, 106, 558},  {67, 561, 106, 581},  {182, 612, 206, 637}, {94, 611, 118, 637},  {673, 542, 697, 567},
    {585, 541, 609, 567}, {673, 581, 697, 606}, {585, 580, 609, 606}, {673, 620, 697, 645}, {585, 619, 609, 645},
    {269, 665, 351, 708}, {669, 665, 751, 708}, {733, 370, 772, 390}, {833, 370, 872, 390}, {931, 370, 970, 390},
    {282, 313, 307, 349}, {282, 351, 307, 387}, {914, 226, 967, 242}, {972, 257, 996, 282}, {884, 256, 908, 282},
    {914, 296, 967, 312},
}};
// Runs parallel to kPageControls, index by index, so both lists must change together. Controls
// without a word need an explicit empty string: a label left out at the end would be a null
// pointer, from which PaintAtRest would build a string_view.
constexpr std::array<const char*, 31> kPageLabels{"ALLIES", "AXIS", "",  "",   "",   "",  "",  "",  "",  "",     "",
                                                  "",       "+",    "-", "+",  "-",  "+", "-", "+", "-", "BACK", "NEXT",
                                                  "",       "",     "",  "UP", "DN", "",  "+", "-", ""};
// The white boxes of the digits: the fire modifier, the three delays, the interval.
constexpr std::array<PictureRect, 5> kDigitBoxes{
    {{132, 613, 157, 636}, {615, 543, 666, 566}, {615, 582, 666, 605}, {615, 621, 666, 644}, {920, 257, 958, 272}}};
constexpr PictureRect kListBox{319, 250, 688, 506};
constexpr PictureRect kPreviewFrame{789, 447, 973, 631};
constexpr PictureRect kTimerRect{318, 535, 461, 650};
constexpr PictureRect kTabsRect{307, 191, 630, 244};
// Starts at x = 630, where the tabs end, but is a control with a lit picture of its own, 71 x 53.
constexpr PictureRect kSavedRect{630, 191, 701, 244};
constexpr PictureRect kMapTabRect{713, 403, 743, 563};
constexpr std::array<PictureRect, 5> kGroups{
    {{50, 226, 262, 660}, {272, 180, 712, 660}, {466, 514, 709, 656}, {720, 216, 1000, 400}, {775, 420, 990, 645}}};

constexpr const char* kMapTabWord = "MAP";
constexpr std::array<const char*, 4> kTimerLabels{"15", "30", "45", "OPEN"};
constexpr std::array<const char*, 3> kTabLabels{"BATTLE", "OPERATION", "CAMPAIGN"};

// The quadrant of a time-limit choice within the picture: 15 bottom left, 30 top left, 45 top right, open bottom
// right.
PictureRect TimerQuadrant(std::size_t choice) {
    // The choices run clockwise from the bottom left, so 2 and 3 are on the right and 0 and 3 at
    // the bottom. Choice 2 gives {62, 0, 143, 53}. Neighbouring quadrants share their edges and
    // leave no gap.
    const bool right = choice >= 2;
    const bool bottom = choice == 0 || choice == 3;
    return {right ? kTimerSplitX : 0, bottom ? kTimerSplitY : 0, right ? kTimerWidth : kTimerSplitX,
            bottom ? kTimerHeight : kTimerSplitY};
}

// The four quadrants, the chosen one lit when `lit` names one.
void PaintTimer(Picture& picture, std::int32_t left, std::int32_t top, std::size_t lit) {
    // A value of `lit` that matches no choice leaves all four at rest; the page passes the number
    // of choices for this.
    for (std::size_t choice = 0; choice < kTimerLabels.size(); ++choice) {
        const PictureRect q = TimerQuadrant(choice);
        PaintButton(picture, {left + q.left, top + q.top, left + q.right, top + q.bottom},
                    choice == lit ? kTimerLitFace : kRestingFace, kTimerLabels[choice],
                    choice == lit ? kLitInk : kLabelInk);
    }
}

void PaintTabs(Picture& picture, std::int32_t left, std::int32_t top, std::size_t lit) {
    // The caption's panel is painted in every variant, so a tab picture replaces the whole strip
    // on the page and not just the lit tab.
    PaintPanel(picture, {left, top, left + kTabEdges[0], top + kTabHeight}, kPageFace);
    CentredLabel(picture, {left, top, left + kTabEdges[0], top + kTabHeight}, "MISSIONS", kLabelInk, 2);
    for (std::size_t tab = 0; tab < kTabLabels.size(); ++tab) {
        // Reads one edge past the tab's own, which is why kTabEdges holds one entry more than
        // kTabLabels. As with the timer, an index past the last tab lights none.
        const PictureRect rect{left + kTabEdges[tab], top, left + kTabEdges[tab + 1], top + kTabHeight};
        PaintFittedButton(picture, rect, tab == lit ? kTimerLitFace : kRestingFace, kTabLabels[tab],
                          tab == lit ? kLitInk : kLabelInk);
    }
}

// A word down a tall narrow control, a letter under another.
void PaintStackedWord(Picture& picture, const PictureRect& rect, std::string_view word, std::uint32_t ink) {
    constexpr std::int32_t kLetterStep = 20;
    const auto letters = static_cast<std::int32_t>(word.size());
    // Centres the column of letters on the control's height. MAP takes 3 * 20 = 60 pixels: on the
    // page it starts at (403 + 563 - 60) / 2 = 453, and in the 160 pixel high lit picture at 50,
    // which is again 453 once laid at 403. The lit letters thus cover the resting ones. A word of
    // more than eight letters would run out of that control.
    const std::int32_t top = (rect.top + rect.bottom - letters * kLetterStep) / 2;
    for (std::int32_t k = 0; k < letters; ++k) {
        CentredLabel(picture, {rect.left, top + k * kLetterStep, rect.right, top + (k + 1) * kLetterStep},
                     word.substr(static_cast<std::size_t>(k), 1), ink, kPageWordScale);
    }
}

// A control at rest, its word as tall as the page's other words, narrowed where the control is narrow; Back and Next
// in the brown they show on every page.
void PaintAtRest(Picture& page, const PictureRect& rect, const char* label) {
    // The comparison goes through string_view to compare the characters; two const char pointers
    // would compare addresses.
    const bool pageButton = std::string_view(label) == "BACK" || std::string_view(label) == "NEXT";
    PaintFittedButton(page, rect, pageButton ? kPageButtonFace : kRestingFace, label, kLabelInk);
}

Picture Page() {
    Picture page(kPageWidth, kPageHeight);
    // Painting goes from back to front: the page's face, the group panels, then words, boxes and
    // controls. The groups are filled areas, so painting them later would wipe out what stands in
    // them.
    PaintPanel(page, {0, 0, kPageWidth, kPageHeight}, kPageFace);
    CentredLabel(page, {0, 40, kPageWidth, 150}, "MISSION SELECTION", kLabelInk, 6);
    for (const PictureRect& group : kGroups) {
        FillGradient(page, group, ShadeColour(kPageFace, 0.8f), ShadeColour(kPageFace, 0.7f));
        DrawBevel(page, group, 2, false);
    }
    for (const PageLabel& word : kPageWords) {
        ShadowedLabel(page, word.x, word.y, word.text, kLabelInk, kPageWordScale);
    }
    CentredLabel(page, kPageWordRoom, "PAGE", kLabelInk, kPageWordRoomScale);
    page.Fill(kListBox.left, kListBox.top, kListBox.right, kListBox.bottom, kListParchment);
    DrawBevel(page, kListBox, 2, false);
    page.Fill(kPreviewFrame.left, kPreviewFrame.top, kPreviewFrame.right, kPreviewFrame.bottom, 0x202010);
    for (const PictureRect& box : kDigitBoxes) {
        page.Fill(box.left, box.top, box.right, box.bottom, 0xFFFFFF);
    }
    // The number of choices is one past the last index, so no quadrant is lit here and no tab in
    // the next call.
    PaintTimer(page, kTimerRect.left, kTimerRect.top, kTimerLabels.size());
    PaintTabs(page, kTabsRect.left, kTabsRect.top, kTabLabels.size());
    PaintAtRest(page, kSavedRect, "SAVED");
    // The empty label paints the bare button, which must come before the stacked word that goes on
    // top of it.
    PaintAtRest(page, kMapTabRect, "");
    PaintStackedWord(page, kMapTabRect, kMapTabWord, kLabelInk);
    for (std::size_t k = 0; k < kPageControls.size(); ++k) {
        PaintAtRest(page, kPageControls[k], kPageLabels[k]);
    }
    return page;
}

// A realism rating: its percentage over a bar filled by the flags off.
NamedPicture Realism(std::size_t flagsOff) {
    constexpr std::int32_t kWidth = 189;
    constexpr std::int32_t kHeight = 63;
    // Each flag is worth 25 percent, so 0 to 4 flags give 0 to 100. The same text names the file
    // and appears in the picture.
    const std::string percent = std::to_string(flagsOff * 25);
    Picture picture(kWidth, kHeight);
    PaintPanel(picture, {0, 0, kWidth, kHeight}, kPageFace);
    CentredLabel(picture, {0, 4, kWidth, 34}, "REALISM " + percent + "%", kLabelInk, 2);
    picture.Fill(12, 40, kWidth - 12, 54, 0x302818);
    // Multiplies before dividing so that the full bar is exact: 4 * 165 / 4 = 165, whereas 165 / 4
    // rounds down to 41 and would give 164. One flag fills 41 pixels. More than four flags would
    // run past the bar's end.
    const std::int32_t filled = static_cast<std::int32_t>(flagsOff) * (kWidth - 24) / 4;
    picture.Fill(12, 40, 12 + filled, 54, kTimerLitFace);
    return {"menus/gizmos/realism_" + percent + ".bmp", std::move(picture)};
}

} // namespace

NamedPicture LitControl(const char* file, std::int32_t width, std::int32_t height, std::uint32_t face,
                        const char* label) {
    // The button fills the picture to its edges, so width and height must be those of the
    // control's rectangle on the page.
    Picture picture(width, height);
    PaintButton(picture, {0, 0, width, height}, face, label, kLitInk);
    return {file, std::move(picture)};
}

std::vector<NamedPicture> MissionSelectionPictureFiles() {
    std::vector<NamedPicture> files;
    files.push_back({kMissionPageFile, Page()});
    // In the order of kTimerLabels, since the index chooses both the file name and the lit
    // quadrant.
    constexpr std::array<const char*, 4> kTimerFiles{"timer_15", "timer_30", "timer_45", "timer_open"};
    for (std::size_t choice = 0; choice < kTimerFiles.size(); ++choice) {
        Picture timer(kTimerWidth, kTimerHeight);
        PaintTimer(timer, 0, 0, choice);
        files.push_back({std::string("menus/gizmos/") + kTimerFiles[choice] + ".bmp", std::move(timer)});
    }
    // Five pictures, as none to all four flags may be off.
    for (std::size_t flagsOff = 0; flagsOff <= 4; ++flagsOff) {
        files.push_back(Realism(flagsOff));
    }
    constexpr std::array<const char*, 3> kTabFiles{"mission_battle", "mission_operation", "mission_campaign"};
    for (std::size_t tab = 0; tab < kTabFiles.size(); ++tab) {
        Picture tabs(kTabEdges.back(), kTabHeight);
        PaintTabs(tabs, 0, 0, tab);
        files.push_back({std::string("menus/gizmos/") + kTabFiles[tab] + ".bmp", std::move(tabs)});
    }
    // 39 x 20 is the size of the page's radio options and switches, for example 107 - 68 by 372 -
    // 352.
    files.push_back(LitControl("menus/gizmos/blue_check_1.bmp", 39, 20, 0x4C7CD0, "X"));
    files.push_back(LitControl("menus/gizmos/green_check_1.bmp", 39, 20, 0x4CB04C, "X"));
    // Made with an empty label and finished here, because LitControl writes its label across and
    // this word runs down. The letters must be painted before the picture is moved into the list.
    NamedPicture mapTab = LitControl("menus/gizmos/map_view_tab.bmp", 30, 160, kTimerLitFace, "");
    PaintStackedWord(mapTab.picture, {0, 0, 30, 160}, kMapTabWord, kLitInk);
    files.push_back(std::move(mapTab));
    files.push_back(LitControl("menus/gizmos/save_1.bmp", 71, 53, kTimerLitFace, "SAVED"));
    return files;
}

} // namespace datakit
