#pragma once

#include "screens/MapProjection.h"
#include "shell/widgets/Gadget.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <vector>

namespace RVI {
class CMapCell;
}

namespace screens {

// What both battle maps draw with: their gadgets, their small pictures and the strategic map's cells.

inline constexpr std::int32_t kPlainPicture = 0;

// A one-state gadget showing the picture over the rectangle; a missing picture leaves it empty.
QN_UI::Gadget* MakePictureGadget(const QN_UI::GadgetRect& rect, const QN_Util::String& picture,
                                 std::int32_t pictureFlags, bool enabled);
QN_Util::RefPtr<QN_Util::Bitmap> LoadMapPicture(const char* name, std::int32_t pictureFlags);
// The picture at its own size, centred on the pixel; nothing for a missing picture.
void DrawCentred(QN_Util::Bitmap* picture, std::int32_t x, std::int32_t y);
// The picture stretched over the rectangle; nothing for a missing picture.
void DrawOver(QN_Util::Bitmap* picture, const QN_Util::BitmapRect& rect);
// Turns the picture by the quarter turns; nothing for a missing gadget.
void TurnPicture(const QN_UI::Gadget* gadget, std::int32_t quarterTurns);
// Whether the rectangle holds the screen point, edges included.
bool HoldsPoint(const QN_Util::BitmapRect& rect, std::int32_t x, std::int32_t y);
// A projected coordinate as a whole pixel.
std::int32_t WholePixel(float value);

// The strategic map's cells with their grid size; empty without a map.
struct StrategicCells {
    const std::vector<RVI::CMapCell>* cells = nullptr;
    std::int32_t columns = 0;
    std::int32_t rows = 0;

    static StrategicCells Current();
    // The battlefield point in the middle of the cell.
    MapPoint CentreOf(const RVI::CMapCell& cell, const MapPoint& extent) const;
    // The battlefield point at the cell's top-left corner, where the jump map marks a location.
    MapPoint CornerOf(const RVI::CMapCell& cell, const MapPoint& extent) const;
};

// The map picture's name: the folder, the loaded world's file name and the ending.
QN_Util::String WorldPictureName(const char* folder, const char* ending);

} // namespace screens
