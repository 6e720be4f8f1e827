/*
 * Reads captured frames of the battle screen and tells the tests which of its windows, buttons and
 * markers they show. The answers come from kit pictures compared at fixed screen places, or from
 * counts of pixels near a colour where text or a marker has no fixed picture. Single buttons and
 * switches are classified first, and the checks for the whole menu or toolbar fail as soon as one
 * of them has no known look. Nothing is kept between calls, so frames can be examined in any
 * order.
 */
#include "tests/e2e/BattleScreenShown.h"

#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"
#include "tools/datakit/screens/BattleScreenPictures.h"
#include "tools/datakit/screens/MarkerPictures.h"

#include <string>

namespace e2e {

namespace {

constexpr const char* kOrdersMenuPage = "menus/ordersmenu/ordersmenu.bmp";

std::string OrderButtonFile(int button, const char* ending) {
    return std::string("menus/ordersmenu/om_") + datakit::kOrderButtonNames[static_cast<std::size_t>(button)] + ending;
}

} // namespace

OrderLook OrderButtonShown(const Pixels& pixels, Point menu, int button) {
    // With the menu's top at 477, button 3 starts at 477 + 2 + 15 * 3 = 524.
    const int top = menu.y + kFirstOrderOffset + kOrderPitch * button;
    if (PictureAt(pixels, OrderButtonFile(button, "_1.bmp"), menu.x, top)) {
        return OrderLook::Lit;
    }
    // The table is asked first, so the greyed picture is looked for only where the button has one.
    if (datakit::kOrderButtonGreyed[static_cast<std::size_t>(button)] &&
        PictureAt(pixels, OrderButtonFile(button, "_no.bmp"), menu.x, top)) {
        return OrderLook::Greyed;
    }
    return AtRestOn(pixels, kOrdersMenuPage, menu.x, menu.y, OrderButtonFile(button, "_1.bmp"), menu.x, top)
               ? OrderLook::AtRest
               : OrderLook::None;
}

bool ShowsTheOrdersMenu(const Pixels& pixels, Point menu) {
    for (int button = 0; button < datakit::kOrderButtons; ++button) {
        if (OrderButtonShown(pixels, menu, button) == OrderLook::None) {
            return false;
        }
    }
    return true;
}

int OverlayMapTurns(const Pixels& pixels, const char* file) {
    return TurnsShown(pixels, file, 245, 50);
}

int JumpMapTurns(const Pixels& pixels, const char* file) {
    return TurnsShown(pixels, file, 839, 5);
}

int BriefingLines(const Pixels& pixels) {
    // The window's text field, and what of a row the ink must cover to be read as text.
    constexpr int kLeft = 274;
    constexpr int kTop = 283;
    constexpr int kRight = 749;
    constexpr int kBottom = 464;
    constexpr int kInkedRow = 3;
    int lines = 0;
    bool inLine = false;
    for (int y = kTop; y < kBottom; ++y) {
        // A line is counted at its first inked row, so rows inked, inked, blank, inked make two
        // lines; text touching the field's top row counts too, as inLine starts false.
        const bool inked = PixelsNear(pixels, kBlack, kLeft, y, kRight, y + 1) >= kInkedRow;
        lines += inked && !inLine ? 1 : 0;
        inLine = inked;
    }
    return lines;
}

bool SelectorOn(const Pixels& pixels, Point entry) {
    return PictureAt(pixels, datakit::kSelectorFile, entry.x, entry.y);
}

bool FitManIn(const Pixels& pixels, int slot) {
    // Slot 11 is the last of the third row: its light is looked for at 915 + 16 = 931 across and
    // 629 + 46 * 2 + 9 = 730 down.
    return PictureAt(pixels, "menus/gizmos/green_health.bmp", kSlotLefts[static_cast<std::size_t>(slot % 4)] + 16,
                     kSlotTop + kSlotPitch * (slot / 4) + 9);
}

int AssaultRed(const Pixels& pixels, int left, int top, int right, int bottom) {
    return MarkerPixels(pixels, datakit::kMarkerPictures[1].colour, left, top, right, bottom);
}

bool AssaultRibbonAt(const Pixels& pixels, Point pointer) {
    constexpr int kReach = 30;
    constexpr int kLeast = 40;
    // For a pointer at 400, 400 the square runs from 370 to 430 both ways, and 41 red pixels are
    // the fewest that pass.
    return AssaultRed(pixels, pointer.x - kReach, pointer.y - kReach, pointer.x + kReach, pointer.y + kReach) > kLeast;
}

SwitchLook ToolbarSwitchShown(const Pixels& pixels, int cell) {
    const int left = cell * datakit::kToolbarCellSide;
    // The strip is placed at the screen's corner and the rectangle picks one cell of it, whereas
    // each off picture is a file of its own placed at the cell's left edge.
    if (PictureAt(pixels, datakit::kToolbarStripFile, 0, 0,
                  {left, 0, left + datakit::kToolbarCellSide, datakit::kToolbarCellSide})) {
        return SwitchLook::On;
    }
    return PictureAt(pixels, datakit::kToolbarOffFiles[static_cast<std::size_t>(cell)], left, 0) ? SwitchLook::Off
                                                                                                 : SwitchLook::None;
}

bool ShowsTheToolbar(const Pixels& pixels) {
    for (int cell = 0; cell < datakit::kToolbarCells; ++cell) {
        if (ToolbarSwitchShown(pixels, cell) == SwitchLook::None) {
            return false;
        }
    }
    return true;
}

bool ShowsTheSurrenderBox(const Pixels& pixels) {
    return PictureAt(pixels, "menus/common/surrender_box_tavo.bmp", 412, 284);
}

} // namespace e2e
