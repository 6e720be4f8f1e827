/*
 * Paints the toolbar's switches, lit together in one strip and dark in a picture each, and pairs
 * them with their file names. Both forms go through one cell painter, which lays down the button
 * first and the icon over it, so a switch keeps its icon in the same place whether on or off.
 */
#include "tools/datakit/screens/BattleScreenPictures.h"

#include "tools/datakit/screens/InterfacePictures.h"

#include <algorithm>

namespace datakit {
namespace {

constexpr std::uint32_t kOnFace = 0x8C9C5C;
constexpr std::uint32_t kOffFace = 0x3C3C34;
constexpr std::uint32_t kOnInk = 0x182010;
constexpr std::uint32_t kOffInk = 0x8C8C7C;

// The icons, drawn in a 20 x 20 cell whose top-left corner is (x, 0).
void BottomPanelIcon(Picture& picture, std::int32_t x, std::uint32_t ink) {
    // Fill leaves out its right and bottom edges, so this covers columns 4 to 16 and rows 12 to 16
    // of the cell.
    picture.Fill(x + 4, 12, x + 17, 17, ink);
    picture.Fill(x + 6, 13, x + 9, 16, ShadeColour(ink, 2.5f));
}

void JumpMapIcon(Picture& picture, std::int32_t x, std::uint32_t ink) {
    picture.Fill(x + 6, 5, x + 17, 16, ink);
    // The map's own colours ignore the ink, so only the one-pixel frame round it changes between
    // on and off.
    picture.Fill(x + 7, 6, x + 16, 15, 0x5C8C3C);
    picture.Fill(x + 11, 6, x + 12, 15, 0x9C8460);
    picture.Fill(x + 13, 8, x + 15, 10, 0xC02020);
}

void MessagingIcon(Picture& picture, std::int32_t x, std::uint32_t ink) {
    picture.Fill(x + 6, 6, x + 17, 13, ink);
    // The tail hangs from the balloon's lower edge, where the fill above ends at row 13.
    picture.Fill(x + 8, 13, x + 10, 16, ink);
    picture.Fill(x + 8, 8, x + 15, 9, ShadeColour(ink, 3.0f));
    picture.Fill(x + 8, 10, x + 13, 11, ShadeColour(ink, 3.0f));
}

void OrdersMenuIcon(Picture& picture, std::int32_t x, std::uint32_t ink) {
    // Three rows start at 6, 10 and 14, each a small square and a bar two pixels high.
    for (std::int32_t line = 0; line < 3; ++line) {
        picture.Fill(x + 7, 6 + 4 * line, x + 9, 8 + 4 * line, ink);
        picture.Fill(x + 10, 6 + 4 * line, x + 17, 8 + 4 * line, ink);
    }
}

// The switch's button with its icon at x; cells past the last show the orders menu's icon.
void PaintCell(Picture& picture, std::int32_t x, std::int32_t cell, bool on) {
    const PictureRect rect{x, 0, x + kToolbarCellSide, kToolbarCellSide};
    // The button fills the whole cell, so it has to come before the bevel and the icon.
    PaintButton(picture, rect, on ? kOnFace : kOffFace, "", kOnInk);
    if (!on) {
        // The bevel lies one pixel inside the button's edge and gives the off switch its sunk
        // look.
        DrawBevel(picture, {x + 1, 1, x + kToolbarCellSide - 1, kToolbarCellSide - 1}, 1, false);
    }
    const std::uint32_t ink = on ? kOnInk : kOffInk;
    switch (cell) {
        case 0:
            BottomPanelIcon(picture, x, ink);
            break;
        case 1:
            JumpMapIcon(picture, x, ink);
            break;
        case 2:
            MessagingIcon(picture, x, ink);
            break;
        default:
            OrdersMenuIcon(picture, x, ink);
            break;
    }
}

} // namespace

Picture ToolbarStrip() {
    Picture strip(kToolbarCells * kToolbarCellSide, kToolbarCellSide);
    for (std::int32_t cell = 0; cell < kToolbarCells; ++cell) {
        // Cell 3 starts at 3 * 20 = 60 and fills the strip to its end at 80.
        PaintCell(strip, cell * kToolbarCellSide, cell, true);
    }
    return strip;
}

Picture ToolbarOffPicture(std::int32_t cell) {
    Picture off(kToolbarCellSide, kToolbarCellSide);
    // The picture holds a single cell, so it is painted at 0 whichever switch it shows.
    PaintCell(off, 0, cell, false);
    return off;
}

std::vector<NamedPicture> BattleScreenPictureFiles() {
    std::vector<NamedPicture> files{{kToolbarStripFile, ToolbarStrip()}};
    for (std::int32_t cell = 0; cell < kToolbarCells; ++cell) {
        // File and icon are matched by index alone, so the order of the file table must follow the
        // cases in PaintCell.
        files.push_back({kToolbarOffFiles[static_cast<std::size_t>(cell)], ToolbarOffPicture(cell)});
    }
    return files;
}

} // namespace datakit
