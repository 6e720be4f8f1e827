#pragma once

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The debriefing and the save pop-up: the debriefing's page (the rows' labels, white number fields, the parchment of
// the victory text and its buttons at rest), the ten result pictures, the plate under the next-battle and save
// buttons, the two pictures those buttons cut their halves from, the roster's, the leave and the film buttons; the
// save pop-up's window; the roster's row of statistics.
inline constexpr const char* kDebriefingPageFile = "menus/debriefing/debrief_screen_tavo.bmp";
// The labels of the rows under each side's result: what the side did to the enemy, then its own points. After a
// surrender the winner's block holds the loser's whole force, which must not read as the winner's losses. The
// vehicles a block counts are the enemy's of kinds 0-3 (the kit's tanks and the guns on their hulls), then those of
// kinds 4 and 5 (the kit's half-tracks); guns and lorries count in neither.
inline constexpr std::array<const char*, 4> kDebriefingRowLabels{"ENEMY MEN KILLED OR CAPTURED",
                                                                 "ENEMY TANKS AND SP GUNS KNOCKED OUT",
                                                                 "ENEMY HALF-TRACKS KNOCKED OUT", "VICTORY POINTS"};
// The victory text's box on the page.
inline constexpr PictureRect kDebriefingTextBox{512, 223, 930, 616};
inline constexpr std::int32_t kResultPictureWidth = 399;
inline constexpr std::int32_t kResultPictureHeight = 45;
// The pictures the next-battle and save buttons cut halves from, 308 x 58; the left half's colour, the right half's.
inline constexpr std::int32_t kCutPictureWidth = 308;
inline constexpr std::int32_t kCutPictureHeight = 58;
// The plate's buttons fill the top of those pictures; below them the pictures repeat the page down to the window's
// bottom edge, its frame included.
inline constexpr std::int32_t kPlateButtonHeight = 50;

// Every picture above, named as on disk.
std::vector<NamedPicture> DebriefingPictureFiles();

} // namespace datakit
