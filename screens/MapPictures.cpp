/*
 * Supplies the battle maps with picture gadgets, drawing helpers and access to the strategic map's
 * cells. The drawing goes through DrawOver, which places a picture and marks it dirty only when
 * its rectangle changes; DrawCentred works out such a rectangle from the picture's own size.
 * StrategicCells reads the current grid and turns cells into battlefield points for a given
 * extent.
 */
#include "screens/MapPictures.h"

#include "ai/MapManager.h"
#include "shell/Application.h"
#include "util/CheckedTruncation.h"
#include "util/String.h"

namespace screens {
namespace {

constexpr std::int32_t kPictureFilter = QN_Util::Bitmap::kFilterPoint;
constexpr std::int32_t kDegreesPerQuarterTurn = 90;

} // namespace

QN_UI::Gadget* MakePictureGadget(const QN_UI::GadgetRect& rect, const QN_Util::String& picture,
                                 std::int32_t pictureFlags, bool enabled) {
    auto* gadget = new QN_UI::Gadget();
    gadget->SetStateBitmap(0, picture, pictureFlags);
    gadget->SetRect(rect);
    gadget->SetState(0);
    if (!enabled) {
        gadget->Disable();
    }
    return gadget;
}

QN_Util::RefPtr<QN_Util::Bitmap> LoadMapPicture(const char* name, std::int32_t pictureFlags) {
    QN_Util::RefPtr<QN_Util::Bitmap> picture(new QN_Util::Bitmap(name, pictureFlags, QN_Util::String()));
    return picture;
}

void DrawCentred(QN_Util::Bitmap* picture, std::int32_t x, std::int32_t y) {
    if (picture == nullptr) {
        return;
    }
    const std::int32_t width = picture->source.right - picture->source.left;
    const std::int32_t height = picture->source.bottom - picture->source.top;
    // The right and bottom edges are derived from left and top, so an odd size is not lost to the
    // halving: a picture 15 wide centred on 100 runs from 93 to 108.
    const std::int32_t left = x - width / 2;
    const std::int32_t top = y - height / 2;
    DrawOver(picture, {left, top, left + width, top + height});
}

void DrawOver(QN_Util::Bitmap* picture, const QN_Util::BitmapRect& rect) {
    if (picture == nullptr) {
        return;
    }
    // A picture drawn again at the same place is not marked dirty; one drawn at several places in
    // turn is marked at each move.
    if (picture->destination != rect) {
        picture->destination = rect;
        picture->dirty = true;
    }
    picture->Draw(kPictureFilter);
}

void TurnPicture(const QN_UI::Gadget* gadget, std::int32_t quarterTurns) {
    QN_Util::Bitmap* picture = gadget != nullptr ? gadget->GetStateBitmap(0) : nullptr;
    if (picture == nullptr) {
        return;
    }
    // Normalised first, so that -1 becomes 3 quarter turns and is stored as 270 degrees.
    picture->rotation = NormalQuarterTurns(quarterTurns) * kDegreesPerQuarterTurn;
    picture->dirty = true;
}

bool HoldsPoint(const QN_Util::BitmapRect& rect, std::int32_t x, std::int32_t y) {
    // With both edges included, two rectangles that share the edge x = 100 both hold a point on
    // it.
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

std::int32_t WholePixel(float value) {
    // A plain cast is undefined for a float outside the integer's range, which a point projected
    // far off the map could reach.
    return QN_Util::SaturatedTruncation(value);
}

StrategicCells StrategicCells::Current() {
    StrategicCells found;
    const RVI::CMapManager* manager = RVI::theMapManager;
    const RVI::COwnershipMap* map = manager != nullptr ? manager->GetMap() : nullptr;
    // Without a usable map the result keeps null cells and zero columns and rows. Callers must
    // check for that before CentreOf or CornerOf, which divide by the grid size.
    if (map == nullptr || manager->GetColumns() <= 0 || manager->GetRows() <= 0) {
        return found;
    }
    // Points into the map rather than copying it, so the result must not outlive the map or be
    // kept across its replacement.
    found.cells = &map->cells;
    found.columns = manager->GetColumns();
    found.rows = manager->GetRows();
    return found;
}

MapPoint StrategicCells::CentreOf(const RVI::CMapCell& cell, const MapPoint& extent) const {
    constexpr float kHalf = 0.5f;
    // For column 3 of 8 and an extent of 400, this gives 3.5 * 400 / 8 = 175, while CornerOf gives
    // 150.
    return {(static_cast<float>(cell.GetColumn()) + kHalf) * extent.x / static_cast<float>(columns),
            (static_cast<float>(cell.GetRow()) + kHalf) * extent.y / static_cast<float>(rows)};
}

MapPoint StrategicCells::CornerOf(const RVI::CMapCell& cell, const MapPoint& extent) const {
    return {extent.x * static_cast<float>(cell.GetColumn()) / static_cast<float>(columns),
            extent.y * static_cast<float>(cell.GetRow()) / static_cast<float>(rows)};
}

QN_Util::String WorldPictureName(const char* folder, const char* ending) {
    QN_Util::String world;
    // The world path is read at each call, so a name built earlier does not follow a change of
    // world.
    QN_Util::GetFileNamePart(QN_Util::String(shell::WorldPath.c_str()), world);
    return QN_Util::String(folder) + world + QN_Util::String(ending);
}

} // namespace screens
