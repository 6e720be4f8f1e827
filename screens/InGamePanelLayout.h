/*
 * Holds the fixed geometry, picture names and state numbering of the bottom panel, so that the
 * code that computes states and the code that draws text work from the same figures. In the state
 * tables an entry's index is its state number, and the refresh code produces those numbers by its
 * own arithmetic and mapping tables. Reordering a table here therefore changes what the panel
 * shows unless that code changes with it.
 */
#pragma once

#include "util/2d/Bitmap.h"
#include "util/String.h"

#include <array>
#include <cstdint>

// Where the bottom panel's gadgets sit on the 1024 x 768 screen and the pictures of their states (null: none).
namespace screens::panel_layout {

// A pixel position with x growing rightwards and y downwards; the position functions below return
// it as a top-left corner.
struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Black is transparent in these pictures.
inline constexpr std::int32_t kColourKeyed = 8;

inline constexpr const char* kPagePicture = "InGame\\InGameScreen.bmp";
inline constexpr const char* kSelectionFramePicture = "InGame\\Soldier_Selection.bmp";

// Left, top, right, bottom. Start, map, briefing and surrender stand edge to edge in that order
// from x 452 to 572, each 30 by 33 pixels.
inline constexpr QN_Util::BitmapRect kSurrenderRect{542, 699, 572, 732};
inline constexpr QN_Util::BitmapRect kStartRect{452, 699, 482, 732};
inline constexpr QN_Util::BitmapRect kMapRect{482, 699, 512, 732};
inline constexpr QN_Util::BitmapRect kBriefingRect{512, 699, 542, 732};
// Each is 37 by 32 pixels, in a row that begins three pixels below the four buttons' bottom edge
// at 732.
inline constexpr std::array<QN_Util::BitmapRect, 3> kSupportRects{
    {{458, 735, 495, 767}, {493, 735, 530, 767}, {530, 735, 567, 767}}};
inline constexpr const char* kSurrenderPicture = "Gizmos\\Surrender_h.bmp";
inline constexpr const char* kStartPicture = "Gizmos\\Start_1.bmp";
inline constexpr const char* kMapPicture = "Gizmos\\JumpMap_1.bmp";
inline constexpr const char* kBriefingPicture = "Gizmos\\View_Brief.bmp";
inline constexpr std::array<const char*, 3> kSupportPictures{
    "Gizmos\\Support_Air_g.bmp", "Gizmos\\Support_Artillery_g.bmp", "Gizmos\\Support_Naval_g.bmp"};

inline constexpr std::array<const char*, 1> kGroupMonitorPictures{"InGame\\Group_Monitor.bmp"};
// State 0 already has a picture, so no state can blank the selector; RefreshSelectors shows and
// hides the gadget instead.
inline constexpr std::array<const char*, 1> kSelectorPictures{"InGame\\Selector.bmp"};
inline constexpr std::array<const char*, 1> kHighlighterPictures{"InGame\\Highlighter.bmp"};
// An order kind is not an index here: kOrderIconOfKind maps it first, so kind 0 takes state 1
// (assault) and kind 6 takes state 8 (smoke).
inline constexpr std::array<const char*, 9> kOrderIconPictures{nullptr,
                                                               "Gizmos\\assault_icon.bmp",
                                                               "Gizmos\\march_icon.bmp",
                                                               "Gizmos\\caution_icon.bmp",
                                                               "Gizmos\\defend_icon.bmp",
                                                               "Gizmos\\ambush_icon.bmp",
                                                               "Gizmos\\hide_icon.bmp",
                                                               "Gizmos\\fire_icon.bmp",
                                                               "Gizmos\\smoke_icon.bmp"};
// State 6, a group without strength that is not out of battle, repeats the picture of state 3, so
// the two differ in number but not on screen.
inline constexpr std::array<const char*, 7> kStatusLightPictures{nullptr,
                                                                 "Gizmos\\status_light_g.bmp",
                                                                 "Gizmos\\status_light_y.bmp",
                                                                 "Gizmos\\status_light_b.bmp",
                                                                 "Gizmos\\status_light_r.bmp",
                                                                 "Gizmos\\status_light_w.bmp",
                                                                 "Gizmos\\status_light_b.bmp"};
// The light blinks by switching between these two states while a group is under fire.
inline constexpr std::array<const char*, 2> kWarningLightPictures{nullptr, "Gizmos\\Warning_1.bmp"};
// The index is the soldier's life state itself, passed through by LifeStateLight, so the order
// green, orange, red, black must follow the order of the life states.
inline constexpr std::array<const char*, 5> kPipPictures{nullptr, "Gizmos\\green_ind.bmp", "Gizmos\\orange_ind.bmp",
                                                         "Gizmos\\red_ind.bmp", "Gizmos\\black_ind.bmp"};

// State 1 is a card with a man on it, state 0 an empty slot.
inline constexpr std::array<const char*, 2> kSoldierMonitorPictures{nullptr, "InGame\\Soldier_Monitor.bmp"};
// States 1-7 are morale levels 0-6, shifted by one to leave state 0 blank. State 8 is a dead man
// and shares the red picture of level 6.
inline constexpr std::array<const char*, 9> kMoraleLightPictures{nullptr,
                                                                 "Gizmos\\D-blue_M.bmp",
                                                                 "Gizmos\\L-blue_M.bmp",
                                                                 "Gizmos\\D-green_M.bmp",
                                                                 "Gizmos\\L-green_M.bmp",
                                                                 "Gizmos\\yellow_M.bmp",
                                                                 "Gizmos\\orange_M.bmp",
                                                                 "Gizmos\\red_M.bmp",
                                                                 "Gizmos\\red_M.bmp"};
// Indexed by life state like kPipPictures, so both tables need the same order.
inline constexpr std::array<const char*, 5> kHealthLightPictures{nullptr, "Gizmos\\green_health.bmp",
                                                                 "Gizmos\\orange_health.bmp", "Gizmos\\red_health.bmp",
                                                                 "Gizmos\\black_health.bmp"};
// The index is the ammunition kind plus one: kind 0 shows AP, and state 0 is left for no valid
// kind.
inline constexpr std::array<const char*, 6> kAmmunitionPictures{nullptr,          "Gizmos\\AP.bmp", "Gizmos\\HE.bmp",
                                                                "Gizmos\\HT.bmp", "Gizmos\\SK.bmp", "Gizmos\\SC.bmp"};
// On a soldier card the ammunition kind's icon ends this far right of the card's left, and the count, right-aligned,
// ends here, a gap after the icon's edge.
inline constexpr std::int32_t kAmmunitionIconRight = 14;
// Together with the icon's edge this leaves the count 38 - 14 - 1 = 23 pixels; a wider count is
// drawn narrowed to fit.
inline constexpr std::int32_t kAmmunitionCountRight = 38;
inline constexpr std::array<const char*, 2> kSpecialWeaponPictures{nullptr, "Gizmos\\Panzerfaust.bmp"};
inline constexpr std::array<const char*, 2> kSmokeGrenadePictures{nullptr, "Gizmos\\Smoke_Grenade.bmp"};
inline constexpr const char* kAlliedGrenadePicture = "Gizmos\\US_Grenade.bmp";
inline constexpr const char* kAxisGrenadePicture = "Gizmos\\GE_Grenade.bmp";

// Rank pictures by nation 0-6 and rank 0-7, at state 8 x nation + rank + 1.
inline constexpr std::int32_t kRankNations = 7;
// Also the stride between nations in a rank state, so changing it renumbers the states of nations
// 1 and up.
inline constexpr std::int32_t kRanks = 8;
inline constexpr std::int32_t kRankStates = kRankNations * kRanks;
// Indexed by nation and joined with a rank name and an underscore: state 1 becomes "us_pvt", state
// 56 "fj_cpt".
inline constexpr std::array<const char*, kRankNations> kRankNationPrefixes{"us", "br", "cn", "fr", "h", "ss", "fj"};
inline constexpr std::array<const char*, kRanks> kRankNames{"pvt", "cpl", "sgt", "ssgt", "msgt", "2lt", "1lt", "cpt"};

// The picture of a rank state 1-56; empty for any other state.
QN_Util::String RankPicture(std::int32_t state);
// The rank state of a nation 0-7 (7 shows as 6) and rank 0-7; 0 for either outside its range.
std::int32_t RankState(std::int32_t nation, std::int32_t rank);

// The top-left corner of group entry 0-19 (five columns, four rows) and soldier slot 0-11 (four columns, three rows).
Point GroupEntryAt(std::int32_t entry);
// Neither position function checks its argument, so callers must keep to these ranges. Slot 5 is
// column 1, row 1: (699, 675).
Point SoldierSlotAt(std::int32_t slot);

} // namespace screens::panel_layout
