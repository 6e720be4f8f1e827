#pragma once

#include "tests/e2e/ScriptedBattle.h"

#include <array>

namespace e2e {

// What the battle screen shows, found by the kit's pictures and the markers' colours.

// The orders menu opened by a click on the bottom panel: this far right of the click, no lower than this.
inline constexpr int kMenuRightOfClick = 10;
inline constexpr int kMenuLowestTop = 477;
inline constexpr Point OrdersMenuOfClick(Point click) {
    return {click.x + kMenuRightOfClick, kMenuLowestTop};
}
// The orders menu's buttons, from 2 below its top and 15 pixels apart, each showing at rest, greyed or lit.
inline constexpr int kFirstOrderOffset = 2;
inline constexpr int kOrderPitch = 15;
enum class OrderLook { AtRest, Greyed, Lit, None };
OrderLook OrderButtonShown(const Pixels& pixels, Point menu, int button);
// Whether the orders menu shows with its top-left corner there: its page, each button in one of its looks.
bool ShowsTheOrdersMenu(const Pixels& pixels, Point menu);

// The quarter turns with which the overlay map shows the battle map's picture (its file), -1 when it does not show
// it; and the jump map so.
int OverlayMapTurns(const Pixels& pixels, const char* file);
int JumpMapTurns(const Pixels& pixels, const char* file);

// The bottom panel's group entries (five to a row; 0 the first) and its soldier slots (four to a row, 46 pixels
// apart).
inline constexpr Point EntryAt(int entry) {
    return {7 + 86 * (entry % 5), 629 + 34 * (entry / 5)};
}
inline constexpr std::array<int, 4> kSlotLefts{590, 699, 807, 915};
inline constexpr int kSlotTop = 629;
inline constexpr int kSlotPitch = 46;
// Whether the group entry shows the selector, and soldier slot 0-11 a fit man's health light.
bool SelectorOn(const Pixels& pixels, Point entry);
bool FitManIn(const Pixels& pixels, int slot);

// The red of an assault's markers (its placement's ribbon and its given legs' arrows), and whether a placement's
// ribbon ends under the pointer there: the red about it, which a placed order's arrows leave.
int AssaultRed(const Pixels& pixels, int left = 0, int top = 0, int right = kWidth, int bottom = kPanelTop);
bool AssaultRibbonAt(const Pixels& pixels, Point pointer);

// Which picture a switch of the battle screen's toolbar (0-3 from the left) shows: its lit cell of the toolbar's strip
// (on), its off picture, or neither; and whether each switch shows on or off.
enum class SwitchLook { On, Off, None };
SwitchLook ToolbarSwitchShown(const Pixels& pixels, int cell);
bool ShowsTheToolbar(const Pixels& pixels);
// The toolbar's fourth switch, which lets the orders menu open or keeps it shut.
inline constexpr int kOrdersMenuSwitch = 3;

// The in-game briefing's window, which opens over the deployment.
inline constexpr Point kBriefingWindow{251, 259};
inline constexpr int kBriefingWidth = 522;
inline constexpr int kBriefingHeight = 250;
// Its button, which closes it.
inline constexpr Point kBriefingClose{694, 486};

// The in-game briefing's window shows.
inline bool ShowsTheBriefingWindow(const Pixels& pixels) {
    return PictureAt(pixels, "menus/common/briefing_ingame_tavo.bmp", kBriefingWindow.x, kBriefingWindow.y);
}
// The lines of text the window's field shows: the runs of its rows that hold the text's black ink.
int BriefingLines(const Pixels& pixels);
// A school of basic training's briefing teaches in a few sentences, at least these many lines.
inline constexpr int kLessonLines = 6;

// The surrender pop-up's box shows.
bool ShowsTheSurrenderBox(const Pixels& pixels);

} // namespace e2e
