#include "tools/datakit/screens/StrategicPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <string>

namespace datakit {
namespace {

constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
// The preview's strip covers the screen from this row down.
constexpr std::int32_t kStripTop = 570;
constexpr std::uint32_t kPanelFace = 0x8C8464;
// Its controls at rest in the brown of every page's Back and Next.
constexpr std::uint32_t kAtRestFace = kPageButtonFace;
constexpr std::uint32_t kParchment = 0xE8DCC0;
constexpr std::uint32_t kSea = 0x3C6C9C;
constexpr std::uint32_t kLand = 0x7C9050;
constexpr std::uint32_t kDarkInk = 0x282018;
constexpr std::uint32_t kWhite = 0xF0F0F0;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::int32_t kMarkerWidth = 29;
constexpr std::int32_t kMarkerHeight = 31;
constexpr std::int32_t kCurrentSide = 43;

void PaintAtRest(Picture& picture, const PictureRect& rect, const char* label) {
    PaintButton(picture, rect, kAtRestFace, label, kButtonLabelInk);
}

// A triangle pointing up or down, centred in the rectangle.
void PaintArrowHead(Picture& picture, const PictureRect& rect, bool up, std::uint32_t ink) {
    const std::int32_t middle = (rect.left + rect.right) / 2;
    const std::int32_t rows = (rect.bottom - rect.top) / 3;
    const std::int32_t top = rect.top + rows;
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::int32_t half = up ? row : rows - 1 - row;
        picture.Fill(middle - half, top + row, middle + half + 1, top + row + 1, ink);
    }
}

Picture MapStrip() {
    constexpr std::int32_t kHeight = kScreenHeight - kStripTop;
    Picture picture(kScreenWidth, kHeight);
    PaintPanel(picture, {0, 0, kScreenWidth, kHeight}, kPanelFace);
    // Rectangles on the screen, moved up to the strip's top.
    PaintAtRest(picture, {12, 581 - kStripTop, 94, 624 - kStripTop}, "BACK");
    ShadowedLabel(picture, 224, 580 - kStripTop, "BRIEFING", kDarkInk, 2);
    PaintTextPaper(picture, {224, 604 - kStripTop, 834, 743 - kStripTop}, kParchment);
    for (const bool up : {true, false}) {
        const PictureRect arrow = up ? PictureRect{170, 659 - kStripTop, 195, 695 - kStripTop}
                                     : PictureRect{170, 697 - kStripTop, 195, 733 - kStripTop};
        PaintAtRest(picture, arrow, "");
        PaintArrowHead(picture, arrow, up, kButtonLabelInk);
    }
    return picture;
}

// Normandy from the air: the Channel above a coast that runs from the Cotentin in the west to the Orne in the east.
Picture OperationMap() {
    Picture picture(kScreenWidth, kScreenHeight);
    picture.Fill(0, 0, kScreenWidth, kScreenHeight, kLand);
    FillGradient(picture, {0, 0, kScreenWidth, 200}, ShadeColour(kSea, 0.8f), kSea);
    // The Cotentin's east coast reaching north, and the bay of the Vire.
    picture.Fill(120, 0, 250, 260, kLand);
    picture.Fill(250, 200, 330, 250, kSea);
    for (std::int32_t x = 330; x < kScreenWidth; x += 16) {
        picture.Fill(x, 200 + ((x / 16) % 3) * 4, x + 16, 212, kSea);
    }
    CentredLabel(picture, {0, 30, kScreenWidth, 90}, "OPERATION MAP", kWhite, 4);
    // The battlefield's name plate and the briefing button under it.
    PaintTextPaper(picture, {418, 201, 609, 220}, kParchment);
    PaintAtRest(picture, {569, 230, 613, 251}, "");
    ShadowedLabel(picture, 500, 236, "BRIEFING", kDarkInk, 1);
    PaintPanel(picture, {0, 650, kScreenWidth, kScreenHeight}, kPanelFace);
    PaintAtRest(picture, {269, 665, 351, 708}, "BACK");
    PaintAtRest(picture, {669, 665, 751, 708}, "NEXT");
    return picture;
}

// A result marker: a disc of its side's colour with a pale rim on black.
Picture ResultMarker(std::uint32_t face, const char* letter) {
    Picture picture(kMarkerWidth, kMarkerHeight, kBlack);
    FillDisc(picture, kMarkerWidth / 2, kMarkerHeight / 2, 14, kWhite);
    FillDisc(picture, kMarkerWidth / 2, kMarkerHeight / 2, 12, face);
    CentredLabel(picture, {0, 0, kMarkerWidth, kMarkerHeight}, letter, kWhite, 1);
    return picture;
}

// The battle to come: a yellow ring, hollow, on black.
Picture CurrentMarker() {
    constexpr std::uint32_t kYellow = 0xF0E020;
    Picture picture(kCurrentSide, kCurrentSide, kBlack);
    FillDisc(picture, kCurrentSide / 2, kCurrentSide / 2, 20, kYellow);
    FillDisc(picture, kCurrentSide / 2, kCurrentSide / 2, 14, kBlack);
    FillDisc(picture, kCurrentSide / 2, kCurrentSide / 2, 4, kYellow);
    return picture;
}

Picture PressedButton(std::int32_t width, std::int32_t height, const char* label) {
    Picture picture(width, height);
    PaintButton(picture, {0, 0, width, height}, 0xB89834, label, kDarkInk);
    return picture;
}

} // namespace

std::vector<NamedPicture> StrategicPictureFiles() {
    std::vector<NamedPicture> files{
        {"menus/mapscreen/map_screen.bmp", MapStrip()},
        {"menus/strategic/strat_screen.bmp", OperationMap()},
        {"menus/gizmos/allied_marker.bmp", ResultMarker(0x3050B0, "A")},
        {"menus/gizmos/draw_marker.bmp", ResultMarker(0x8C8C84, "D")},
        {"menus/gizmos/axis_marker.bmp", ResultMarker(0xB03030, "X")},
        {"menus/gizmos/current_marker.bmp", CurrentMarker()},
        {"menus/gizmos/editor_but_1.bmp", PressedButton(44, 21, "")},
    };
    return files;
}

} // namespace datakit
