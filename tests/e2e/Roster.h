#pragma once

#include "tests/e2e/ScriptedBattle.h"

#include <string>

namespace e2e {

// The debriefing's roster button, and on the roster: the medal kind's left arrow, the first row's award area, Back
// and the side switches (the Allies' on the left).
inline constexpr Point kRosterButton{274, 685};
inline constexpr Point kMedalKindLeft{81, 414};
inline constexpr Point kFirstAward{718, 267};
inline constexpr Point kRosterBack{310, 686};
inline constexpr Point kAlliedRoster{825, 204};
inline constexpr Point kAxisRoster{893, 204};
// The medal case's corner: it shows the chosen kind's medal.
inline constexpr Point kMedalCase{30, 251};
// The first soldier row's origin and the rows' spacing.
inline constexpr int kRowLeft = 214;
inline constexpr int kRowTop = 253;
inline constexpr int kRowStep = 31;

// The roster's page shows.
bool ShowsTheRoster(const Pixels& pixels);
// The row's first ribbon shows the ribbon's picture (its file's name under menus/medals/).
bool FirstRibbonShows(const Pixels& pixels, int row, const char* ribbon);
// The medal case shows the medal's picture (its file's name under menus/medals/).
bool MedalShown(const Pixels& pixels, const char* medal);
// What the row shows of its man's state by his state bar and his ribbons: "fit" (a full green bar and no wound
// medal), "wounded" (a red bar half as high), "incapacitated" (a red bar a quarter as high) or "killed" (no bar), the
// three with the ribbon of the wound medal (its file's name under menus/medals/) among his ribbons; for any other
// sight, what it shows.
std::string StateShown(const Pixels& pixels, int row, const char* woundRibbon);

} // namespace e2e
