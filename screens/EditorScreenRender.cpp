/*
 * Draws the editor in layers: the base window, then the map overlay and file list when they apply,
 * then the lists, cost totals and support counts, with the fade last. All text goes through one
 * shared font whose colour stays as last set, so each drawing method sets it before printing and
 * the totals depend on the black left by DrawLists. The overlay's pictures are created on first
 * use and kept in the screen. Positions in lists come from the first visible row plus a row
 * offset.
 */
#include "screens/EditorScreen.h"

#include "ai/MapManager.h"
#include "gamedata/DatabaseLookups.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

namespace screens {
namespace {

using QN_Util::Font2;
using QN_Util::String;

constexpr std::int32_t kLeft = Font2::kDrawLinear;
constexpr std::int32_t kRight = Font2::kDrawRight | Font2::kDrawLinear;
constexpr std::int32_t kCentred = Font2::kDrawCentre | Font2::kDrawLinear;
constexpr float kTextScale = 0.35f;
// Colours are packed as alpha, red, green, blue, one byte each.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kLightGrey = 0xFFCDCDCD;
constexpr float kSquareAlpha = 0.5f;
constexpr const char* kWhiteBox = "Editor\\whitebox.bmp";
// By control (Allied, Axis, neutral), major then minor.
constexpr std::array<const char*, 6> kLocationIcons = {"Gizmos\\Allied_VL_Major.bmp",  "Gizmos\\Allied_VL_Minor.bmp",
                                                       "Gizmos\\Axis_VL_Major.bmp",    "Gizmos\\Axis_VL_Minor.bmp",
                                                       "Gizmos\\Neutral_VL_Major.bmp", "Gizmos\\Neutral_VL_Minor.bmp"};
constexpr std::int32_t kMajorValue = 4;
constexpr std::int32_t kMinorValue = 2;
constexpr std::int32_t kTypeNameX = 55;
constexpr std::int32_t kTypeCostX = 280;
constexpr std::int32_t kEntryCostX = 225;
constexpr std::int32_t kEntryCountX = 275;
// Indexed by list kind; the values match the tops of the clickable list areas built with the
// gadgets.
constexpr std::array<std::int32_t, 3> kListTops = {99, 315, 547};
constexpr std::int32_t kFileListX = 477;
constexpr std::int32_t kFileListTop = 637;
constexpr std::int32_t kSupportX = 431;
constexpr std::int32_t kSupportTop = 196;
// Slot k is written at 196 + 29k, so slot 8 lands at 428, beside the plus and minus whose top is
// 419.
constexpr std::int32_t kSupportStep = 29;

QN_Util::RefPtr<QN_Util::Bitmap> Picture(const char* name) {
    return QN_Util::RefPtr<QN_Util::Bitmap>(new QN_Util::Bitmap(name, 0, String()));
}

// One bitmap can be drawn many times in a frame, so the destination is replaced and marked dirty
// before each draw.
void DrawInto(QN_Util::Bitmap& bitmap, const QN_Util::BitmapRect& rect) {
    bitmap.destination = rect;
    bitmap.dirty = true;
    bitmap.Draw(QN_Util::Bitmap::kFilterPoint);
}

// Takes no colour: the text comes out in whatever colour the font holds at that moment.
void Draw(Font2& font, const String& text, std::int32_t x, std::int32_t y, std::int32_t flags) {
    font.DrawText(text, x, y, kTextScale, kTextScale, flags);
}

} // namespace

void EditorScreen::Render() {
    GameWindowClass::Render();
    if (battle.mapLoaded) {
        DrawMapOverlay();
    }
    if (fileListMode != FileListMode::kNone) {
        DrawFileList();
    }
    DrawLists();
    // These totals set no colour of their own. Moved ahead of DrawLists, they could come out red
    // after a selected file name.
    if (Font2* font = QN_Util::DefaultFontLarge.Get()) {
        Draw(*font, String::FromInt(battle.GetReserveCost(side)), 294, 477, kRight);
        Draw(*font, String::FromInt(battle.GetForceCost(side)), 295, 708, kRight);
    }
    DrawSupportCounts();
    // The fade comes last so that it covers everything drawn above.
    RenderFade();
}

void EditorScreen::DrawMapOverlay() {
    const RVI::CMapManager* maps = RVI::theMapManager;
    // Besides skipping an empty map, the size checks keep the divisions by columns and rows below
    // from dividing by zero.
    if (maps == nullptr || battle.mapColumns <= 0 || battle.mapRows <= 0) {
        return;
    }
    // The white box stands for the whole set: once it exists, the six icons are taken to exist
    // too. They must be created together.
    if (!whiteBox_) {
        whiteBox_ = Picture(kWhiteBox);
        for (std::size_t k = 0; k < kLocationIcons.size(); ++k) {
            locationIcons_[k] = Picture(kLocationIcons[k]);
        }
    }
    const std::int32_t columns = battle.mapColumns;
    const std::int32_t rows = battle.mapRows;
    for (const RVI::CMapCell& cell : maps->GetCells()) {
        const std::int32_t c = cell.GetColumn();
        const std::int32_t r = cell.GetRow();
        const std::int32_t owner = cell.GetOwner();
        // Any other owner gets no square, but the cell can still carry a location icon below.
        if (owner == 0 || owner == 1) {
            // Each edge comes from the cell's index alone, so neighbouring squares meet without a gap.
            whiteBox_->red = owner == 0 ? 0 : 255;
            whiteBox_->green = 0;
            whiteBox_->blue = owner == 0 ? 255 : 0;
            // One white picture serves both sides, tinted blue for side 0 and red for side 1, at
            // half opacity so that the map shows through.
            whiteBox_->alpha = kSquareAlpha;
            // Multiplying before dividing keeps the precision. With a side of 533 and 10 columns,
            // column 3 runs from 159 to 213, and column 4 starts at 213.
            DrawInto(*whiteBox_, {kMapLeft + c * kMapSide / columns, kMapTop + r * kMapSide / rows,
                                  kMapLeft + (c + 1) * kMapSide / columns, kMapTop + (r + 1) * kMapSide / rows});
        }
        const std::int32_t control = cell.locationControl;
        // Passing this test limits control to 0 to 2, which keeps the icon index below within 0 to
        // 5.
        if (control < 0 || control > 2 || (cell.locationValue != kMajorValue && cell.locationValue != kMinorValue)) {
            continue;
        }
        // The centre of the cell: for the same 533 and 10 columns, column 3 gives (1599 + 266) /
        // 10 = 186.
        const std::int32_t x = kMapLeft + (c * kMapSide + kMapSide / 2) / columns;
        const std::int32_t y = kMapTop + (r * kMapSide + kMapSide / 2) / rows;
        const bool major = cell.locationValue == kMajorValue;
        // Control picks the pair and the value picks within it: an Axis minor location gives 1 * 2
        // + 1 = 3.
        QN_Util::Bitmap& icon = *locationIcons_[static_cast<std::size_t>(control * 2 + (major ? 0 : 1))];
        // Major icons are 22 by 13 pixels, minor ones 16 by 9, both placed around the cell's
        // centre.
        DrawInto(icon, major ? QN_Util::BitmapRect{x - 11, y - 7, x + 11, y + 6}
                             : QN_Util::BitmapRect{x - 8, y - 5, x + 8, y + 4});
    }
}

void EditorScreen::DrawFileList() {
    Font2* font = QN_Util::DefaultFontLarge.Get();
    if (font == nullptr) {
        return;
    }
    const auto names = static_cast<std::int32_t>(fileNames.size());
    for (std::int32_t i = 0; i < kFileRows && fileFirstRow + i < names; ++i) {
        // The colour is set for every row, since a red row would otherwise colour those after it.
        // A selection scrolled out of view marks nothing.
        font->colour = fileFirstRow + i == selectedFile ? kRed : kBlack;
        Draw(*font, fileNames[static_cast<std::size_t>(fileFirstRow + i)], kFileListX, kFileListTop + kRowHeight * i,
             kLeft);
    }
}

void EditorScreen::DrawLists() {
    Font2* font = QN_Util::DefaultFontLarge.Get();
    if (font == nullptr) {
        return;
    }
    font->colour = kBlack;
    const std::vector<std::int32_t>& types = TypeList();
    // Stops at the end of the window or of the list, whichever comes first, so a short or empty
    // list simply leaves rows blank.
    for (std::int32_t i = 0; i < kListRows && firstRow[kTypes] + i < static_cast<std::int32_t>(types.size()); ++i) {
        const std::int32_t type = types[static_cast<std::size_t>(firstRow[kTypes] + i)];
        const std::int32_t y = kListTops[kTypes] + kRowHeight * i;
        Draw(*font, RV_GameSystem::GroupDatabase::GetName(type), kTypeNameX, y, kLeft);
        Draw(*font, String::FromInt(RVI::GetGroupTypeCost(type)), kTypeCostX, y, kRight);
    }
    // Both lists share one layout and differ only in their top and first visible row.
    for (const ListKind kind : {kReserve, kForce}) {
        const RVI::GroupList& list = ListOf(kind);
        const std::int32_t first = firstRow[static_cast<std::size_t>(kind)];
        for (std::int32_t i = 0; i < kListRows && first + i < list.GetCount(); ++i) {
            const RVI::GroupList::Entry& entry = list.GetEntry(first + i);
            const std::int32_t y = kListTops[static_cast<std::size_t>(kind)] + kRowHeight * i;
            Draw(*font, RV_GameSystem::GroupDatabase::GetName(entry.groupType), kTypeNameX, y, kLeft);
            // The cost of the type itself, not multiplied by the count printed beside it.
            Draw(*font, String::FromInt(RVI::GetGroupTypeCost(entry.groupType)), kEntryCostX, y, kRight);
            Draw(*font, String::FromInt(entry.count), kEntryCountX, y, kRight);
        }
    }
}

void EditorScreen::DrawSupportCounts() {
    Font2* font = QN_Util::DefaultFontLarge.Get();
    if (font == nullptr) {
        return;
    }
    font->colour = kLightGrey;
    // Shows the current side's counts only, so a change of side appears at the next render.
    for (std::size_t k = 0; k < kSupportSlots; ++k) {
        Draw(*font, String::FromInt(battle.support[static_cast<std::size_t>(side)][k]), kSupportX,
             kSupportTop + kSupportStep * static_cast<std::int32_t>(k), kCentred);
    }
}

} // namespace screens
