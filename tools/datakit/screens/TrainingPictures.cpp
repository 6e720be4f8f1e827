/*
 * Paints the basic training screen: a page with its controls unlit, the lit pictures that replace
 * them, the pictures for the frame and a closing picture. The page and the lit pictures share the
 * same rectangles and the same PaintLamp() and PaintCable(), so a lit control lands exactly on its
 * unlit twin and differs only in colour. The schools are tied together by index across the button,
 * label and file tables, so a change of order in one must be made in the others.
 * TrainingPictureFiles() gathers the results with their file names.
 */
#include "tools/datakit/screens/TrainingPictures.h"

#include "tools/datakit/painting/LabelFont.h"
#include "tools/datakit/painting/NormandyScene.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <algorithm>
#include <string>

namespace datakit {
namespace {

constexpr std::int32_t kPageWidth = 1024;
constexpr std::int32_t kPageHeight = 768;
// Stretched over the whole screen, as the splash pictures are.
constexpr std::int32_t kClosingWidth = 256;
// A quarter of the page each way (1024 / 4 and 768 / 4), so stretching keeps the proportions.
constexpr std::int32_t kClosingHeight = 192;
constexpr std::uint32_t kPageFace = 0x6C6448;
constexpr std::uint32_t kInk = kButtonLabelInk;
constexpr std::uint32_t kLampAtRest = 0x582018;
constexpr std::uint32_t kLampLit = 0xE04030;
constexpr std::uint32_t kCableFace = 0x8C6C3C;
// The school buttons' rectangles on the page, in button order, and Back's.
constexpr std::array<PictureRect, 5> kSchoolButtons{
    {{148, 217, 199, 248}, {148, 308, 199, 339}, {148, 400, 199, 431}, {148, 493, 199, 524}, {148, 586, 199, 617}}};
constexpr PictureRect kBackButton{32, 662, 109, 741};
constexpr PictureRect kPictureFrame{510, 112, 914, 534};
// The sunk panel that holds the school buttons and their names; a name keeps this far from its button and its edge.
constexpr PictureRect kSchoolPanel{120, 190, 490, 650};
constexpr std::int32_t kNameGap = 14;
constexpr std::int32_t kPanelMargin = 6;
constexpr std::array<const char*, 5> kSchoolLabels{"NCO SCHOOL", "COMMUNICATIONS SCHOOL", "VIEWING THE BATTLEFIELD",
                                                   "INFANTRY SCHOOL", "ARMOR SCHOOL"};
// One entry more than kSchoolLabels: entry 0 belongs to the screen before a school is chosen, so
// label n goes with file n + 1.
constexpr std::array<const char*, 6> kSchoolPictureFiles{"basic_train_pic", "nco_pic",        "comm_pic",
                                                         "view_battle_pic", "inf_school_pic", "armor_school_pic"};

// A round lamp on black, which the game keys out.
void PaintLamp(Picture& picture, const PictureRect& rect, std::uint32_t colour) {
    // The shorter side sets the radius, less one pixel to stay inside the rectangle: a 51 x 31
    // button gets a disc of radius 31 / 2 - 1 = 14, centred 25 across and 15 down. The small
    // second disc, up and to the left, is the highlight.
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    FillDisc(picture, rect.left + width / 2, rect.top + height / 2, std::min(width, height) / 2 - 1, colour);
    FillDisc(picture, rect.left + width / 2 - 3, rect.top + height / 2 - 3, 4, ShadeColour(colour, 1.4f));
}

// Back: a cable plug with its label.
void PaintCable(Picture& picture, const PictureRect& rect, std::uint32_t face) {
    const std::int32_t middle = (rect.left + rect.right) / 2;
    // The cable runs down to rect.top + 30 and the plug starts at rect.top + 28, so they overlap
    // by two rows and no gap shows; the plug is painted second and covers the cable's end.
    picture.Fill(middle - 4, rect.top, middle + 4, rect.top + 30, 0x302820);
    PaintButton(picture, {rect.left + 4, rect.top + 28, rect.right - 4, rect.bottom - 4}, face, "BACK", kInk);
}

Picture Page() {
    Picture page(kPageWidth, kPageHeight);
    PaintPanel(page, {0, 0, kPageWidth, kPageHeight}, kPageFace);
    CentredLabel(page, {0, 30, kPageWidth, 100}, "BASIC TRAINING", kInk, 6);
    FillGradient(page, kSchoolPanel, ShadeColour(kPageFace, 0.8f), ShadeColour(kPageFace, 0.7f));
    DrawBevel(page, kSchoolPanel, 2, false);
    // Every name in one size, the longest within the panel.
    const std::int32_t nameLeft = kSchoolButtons[0].right + kNameGap;
    const std::int32_t buttonHeight = kSchoolButtons[0].bottom - kSchoolButtons[0].top;
    // The names start at 199 + 14 = 213, which leaves them 490 - 6 - 213 = 271 pixels across and
    // one button's height, 31.
    const float nameScale =
        SharedLabelScale(kSchoolLabels, kSchoolPanel.right - kPanelMargin - nameLeft, buttonHeight, 2);
    for (std::size_t school = 0; school < kSchoolButtons.size(); ++school) {
        const PictureRect& button = kSchoolButtons[school];
        // Black behind the unlit lamp, as on the lit picture, so the page matches it around the
        // disc.
        page.Fill(button.left, button.top, button.right, button.bottom, 0x000000);
        PaintLamp(page, button, kLampAtRest);
        ShadowedLabel(page, nameLeft,
                      button.top + static_cast<std::int32_t>((buttonHeight - kLabelGlyphHeight * nameScale) / 2),
                      kSchoolLabels[school], kInk, nameScale);
    }
    // Only a dark ground, reaching six pixels past the frame on each side as a border; the
    // pictures from SchoolPicture() are separate files.
    page.Fill(kPictureFrame.left - 6, kPictureFrame.top - 6, kPictureFrame.right + 6, kPictureFrame.bottom + 6,
              0x302818);
    PaintCable(page, kBackButton, ShadeColour(kCableFace, 0.7f));
    return page;
}

// One picture serves all five buttons, so the rectangles in kSchoolButtons must all keep the first
// one's size, 51 x 31.
NamedPicture SchoolButton() {
    const std::int32_t width = kSchoolButtons[0].right - kSchoolButtons[0].left;
    const std::int32_t height = kSchoolButtons[0].bottom - kSchoolButtons[0].top;
    Picture picture(width, height, 0x000000);
    PaintLamp(picture, {0, 0, width, height}, kLampLit);
    return {"menus/gizmos/red_button_1.bmp", std::move(picture)};
}

NamedPicture BackButton() {
    const std::int32_t width = kBackButton.right - kBackButton.left;
    const std::int32_t height = kBackButton.bottom - kBackButton.top;
    Picture picture(width, height, 0x000000);
    // PaintCable() measures everything from the rectangle it is given, so the same size at the
    // origin repeats the page's shape, here in the full colour instead of the 0.7 shade.
    PaintCable(picture, {0, 0, width, height}, kCableFace);
    return {"menus/gizmos/a_cable_1.bmp", std::move(picture)};
}

// The frame's picture of a state: a battlefield under the school's name, or the screen's own title.
NamedPicture SchoolPicture(std::size_t state) {
    Picture picture(kSchoolPictureWidth, kSchoolPictureHeight);
    PaintNormandyScene(picture, {0, 0, kSchoolPictureWidth, kSchoolPictureHeight}, state % 2 == 1);
    // State 0 has no school, hence the shift by one: state 3 takes label 2, VIEWING THE
    // BATTLEFIELD, and file 3, view_battle_pic. The state must stay below 6.
    const char* title = state == 0 ? "CHOOSE A SCHOOL" : kSchoolLabels[state - 1];
    CentredLabel(picture, {0, 20, kSchoolPictureWidth, 60}, title, kInk, 2);
    return {std::string("menus/basictraining/") + kSchoolPictureFiles[state] + ".bmp", std::move(picture)};
}

NamedPicture ClosingPicture() {
    Picture picture(kClosingWidth, kClosingHeight);
    PaintNormandyScene(picture, {0, 0, kClosingWidth, kClosingHeight}, true);
    CentredLabel(picture, {0, 20, kClosingWidth, 60}, "TAVO", kInk, 4);
    CentredLabel(picture, {0, 140, kClosingWidth, 170}, "THANK YOU FOR PLAYING", kInk, 1);
    return {kClosingPictureFile, std::move(picture)};
}

} // namespace

std::vector<NamedPicture> TrainingPictureFiles() {
    std::vector<NamedPicture> files;
    files.push_back({kTrainingPageFile, Page()});
    files.push_back(SchoolButton());
    files.push_back(BackButton());
    for (std::size_t state = 0; state < kSchoolPictureFiles.size(); ++state) {
        files.push_back(SchoolPicture(state));
    }
    files.push_back(ClosingPicture());
    return files;
}

} // namespace datakit
