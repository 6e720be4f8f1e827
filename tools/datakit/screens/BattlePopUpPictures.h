#pragma once

#include "tools/datakit/painting/Picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The orders menu and the battle's pop-ups: the menu's column of nine order buttons at rest (its page), each button
// lit (pressed or hovered) and, where an order can be out of reach, greyed; the in-game briefing's window; the
// surrender box and the escape menu.
inline constexpr std::int32_t kOrdersMenuWidth = 65;
inline constexpr std::int32_t kOrdersMenuHeight = 141;
inline constexpr std::int32_t kOrderButtonWidth = 61;
inline constexpr std::int32_t kOrderButtonHeight = 15;
// The deploy button, last in the column, is a pixel taller.
inline constexpr std::int32_t kLastOrderButtonHeight = 16;
inline constexpr std::int32_t kOrderButtons = 9;

inline constexpr std::array<const char*, kOrderButtons> kOrderButtonNames = {
    "assault", "march", "caution", "defend", "ambush", "hide", "smoke", "fire", "deploy"};
// The orders that may be out of reach have a greyed picture: all but defend, ambush and hide.
inline constexpr std::array<bool, kOrderButtons> kOrderButtonGreyed = {true,  true, true, false, false,
                                                                       false, true, true, true};

// Every picture above, named as on disk.
std::vector<NamedPicture> BattlePopUpPictureFiles();

} // namespace datakit
