#include "tools/datakit/screens/DebriefingPictures.h"

#include "tools/datakit/painting/LabelFont.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"

#include <string>

namespace datakit {
namespace {

constexpr std::int32_t kPageWidth = 1024;
constexpr std::int32_t kPageHeight = 768;
constexpr std::uint32_t kLabelInk = kButtonLabelInk;
constexpr std::uint32_t kPageFace = 0x4C5438;
constexpr std::uint32_t kParchment = 0xE8DCC0;
constexpr std::uint32_t kFieldWhite = 0xFFFFFF;
constexpr std::uint32_t kRestingFace = 0x6C5C3C;
constexpr std::uint32_t kLitInk = 0x282018;
constexpr std::int32_t kHalfWidth = kCutPictureWidth / 2;

struct Label {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};

constexpr std::int32_t kRowLabelLeft = 160;
constexpr std::int32_t kBlockRight = 490;
constexpr std::int32_t kRowHeight = 22;
// The top of each side's block of rows: under the Allied picture and under the Axis picture.
constexpr std::array<std::int32_t, 2> kBlockTops{254, 478};
constexpr std::int32_t kRowStep = 37;
struct RestingButton {
    PictureRect rect;
    const char* label;
};
constexpr std::array<RestingButton, 3> kRestingButtons{
    {{{234, 666, 315, 704}, "SOLDIERS"}, {{709, 666, 790, 704}, "LEAVE"}, {{957, 300, 979, 323}, "V"}}};

// The page without its words and fields: the panel and the frame round the window's edge.
Picture PageGround() {
    Picture page(kPageWidth, kPageHeight);
    PaintPanel(page, {0, 0, kPageWidth, kPageHeight}, kPageFace);
    return page;
}

// The plate's place reaches the window's bottom edge; its buttons and the slot stop short of the page's frame, which
// runs on under them, so that they stand whole inside the window.
constexpr PictureRect kPlatePlace{353, 710, 661, 768};
constexpr PictureRect kPlateSlot{kPlatePlace.left, kPlatePlace.top, kPlatePlace.right,
                                 kPlatePlace.top + kPlateButtonHeight};

// The page's ground the plate's place covers: the plate and the lit halves repeat it below their buttons.
Picture UnderThePlate() {
    const Picture page = PageGround();
    Picture ground(kCutPictureWidth, kCutPictureHeight);
    for (std::int32_t y = 0; y < kCutPictureHeight; ++y) {
        for (std::int32_t x = 0; x < kCutPictureWidth; ++x) {
            ground.Set(x, y, page.At(kPlatePlace.left + x, kPlatePlace.top + y));
        }
    }
    return ground;
}

Picture Page() {
    Picture page = PageGround();
    CentredLabel(page, {0, 40, kPageWidth, 150}, "DEBRIEFING", kLabelInk, 6);
    const float rowScale = SharedLabelScale(kDebriefingRowLabels, kBlockRight - 4 - kRowLabelLeft, kRowHeight, 2);
    const auto rowInset = static_cast<std::int32_t>((kRowHeight - kLabelGlyphHeight * rowScale) / 2);
    for (const std::int32_t top : kBlockTops) {
        FillGradient(page, {40, top - 70, kBlockRight, top + 4 * kRowStep}, ShadeColour(kPageFace, 0.8f),
                     ShadeColour(kPageFace, 0.7f));
        for (std::size_t row = 0; row < kDebriefingRowLabels.size(); ++row) {
            const std::int32_t y = top + static_cast<std::int32_t>(row) * kRowStep;
            // A little wider than the number's box, so that its digits stand clear of the white's edges.
            page.Fill(row == 3 ? 97 : 109, y, 153, y + kRowHeight, kFieldWhite);
            ShadowedLabel(page, kRowLabelLeft, y + rowInset, kDebriefingRowLabels[row], kLabelInk, rowScale);
        }
    }
    PaintTextPaper(page, kDebriefingTextBox, kParchment);
    // Where the plate lies while the operation goes on; once no battle follows, the slot says so.
    FillGradient(page, kPlateSlot, ShadeColour(kPageFace, 0.8f), ShadeColour(kPageFace, 0.7f));
    DrawBevel(page, kPlateSlot, 2, false);
    CentredLabel(page, kPlateSlot, "MISSION OVER", kLabelInk, 2);
    for (const RestingButton& button : kRestingButtons) {
        PaintButton(page, button.rect, kRestingFace, button.label, kLabelInk);
    }
    return page;
}

NamedPicture Result(std::size_t side, std::size_t level) {
    constexpr std::array<const char*, 5> kLevelFiles{"major_defeat", "minor_defeat", "draw", "minor_victory",
                                                     "major_victory"};
    constexpr std::array<const char*, 5> kLevelWords{"MAJOR DEFEAT", "MINOR DEFEAT", "DRAW", "MINOR VICTORY",
                                                     "MAJOR VICTORY"};
    // Defeats dark, victories bright, on each side's colour.
    constexpr std::array<std::uint32_t, 2> kSideFaces{0x3C5C9C, 0x8C3C30};
    const float shade = 0.6f + 0.15f * static_cast<float>(level);
    Picture picture(kResultPictureWidth, kResultPictureHeight);
    PaintPanel(picture, {0, 0, kResultPictureWidth, kResultPictureHeight}, ShadeColour(kSideFaces[side], shade));
    // Centred on the banner: the longest words keep a band of its face clear on either side.
    CentredLabel(picture, {0, 0, kResultPictureWidth, kResultPictureHeight},
                 std::string(side == 0 ? "ALLIED " : "AXIS ") + kLevelWords[level], kLabelInk, 3);
    return {std::string("menus/debriefing/") + (side == 0 ? "allied_" : "axis_") + kLevelFiles[level] + ".bmp",
            std::move(picture)};
}

// A picture of two lit buttons side by side; the game cuts one half and lays it over the plate's button at rest, which
// it lights as the page's other controls light.
NamedPicture Halves(const char* file, const std::array<const char*, 2>& labels) {
    Picture picture = UnderThePlate();
    for (std::size_t half = 0; half < 2; ++half) {
        const std::int32_t left = static_cast<std::int32_t>(half) * kHalfWidth;
        const PictureRect rect{left, 0, left + kHalfWidth, kPlateButtonHeight};
        PaintButton(picture, rect, kTimerLitFace, labels[half], kLitInk);
    }
    return {file, std::move(picture)};
}

NamedPicture Plate() {
    Picture picture = UnderThePlate();
    PaintButton(picture, {0, 0, kHalfWidth, kPlateButtonHeight}, kRestingFace, "SAVE", kLabelInk);
    PaintButton(picture, {kHalfWidth, 0, kCutPictureWidth, kPlateButtonHeight}, kRestingFace, "NEXT BATTLE", kLabelInk);
    return {"menus/gizmos/camp_ops_plate.bmp", std::move(picture)};
}

// The save pop-up's window: its title, the white name field and the labels beside its two buttons at rest. The
// debriefing saves a game through it and the battle editor a battle: the title names neither.
NamedPicture SaveWindow() {
    constexpr std::int32_t kWidth = 351;
    constexpr std::int32_t kHeight = 130;
    Picture picture(kWidth, kHeight);
    PaintPanel(picture, {0, 0, kWidth, kHeight}, kPageFace);
    CentredLabel(picture, {0, 8, kWidth, 40}, "SAVE AS", kLabelInk, 2);
    picture.Fill(32, 51, 315, 68, kFieldWhite);
    PaintButton(picture, {64, 93, 82, 112}, kRestingFace, "", kLabelInk);
    PaintButton(picture, {235, 93, 253, 112}, kRestingFace, "", kLabelInk);
    ShadowedLabel(picture, 88, 97, "CANCEL", kLabelInk, 1.5f);
    ShadowedLabel(picture, 259, 97, "SAVE", kLabelInk, 1.5f);
    return {"menus/common/savegame_window_tavo.bmp", std::move(picture)};
}

} // namespace

std::vector<NamedPicture> DebriefingPictureFiles() {
    std::vector<NamedPicture> files;
    files.push_back({kDebriefingPageFile, Page()});
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t level = 0; level < 5; ++level) {
            files.push_back(Result(side, level));
        }
    }
    files.push_back(Plate());
    files.push_back(Halves("menus/gizmos/next_battle_ds.bmp", {"CONTINUE", "NEXT BATTLE"}));
    files.push_back(Halves("menus/gizmos/save_game_ds.bmp", {"SAVE", "SAVED"}));
    files.push_back(LitControl("menus/gizmos/to_sd.bmp", 81, 38, kTimerLitFace, "SOLDIERS"));
    files.push_back(LitControl("menus/gizmos/to_ms.bmp", 81, 38, kTimerLitFace, "LEAVE"));
    files.push_back(LitControl("menus/gizmos/view_video_on.bmp", 22, 23, kTimerLitFace, "V"));
    files.push_back(SaveWindow());
    return files;
}

} // namespace datakit
