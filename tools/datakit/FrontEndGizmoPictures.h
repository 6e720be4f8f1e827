#pragma once

#include "tools/datakit/BattlePopUpPictures.h"
#include "tools/datakit/PictureShading.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The controls the front end's screens share (mission selection, the strategic map and the task-force purchase): Next
// lit and greyed, the lists' scroll arrows, the side switches and the five nations' flags. Each carries a key block of
// its own colour at KeyBlockOf(width, height).
inline constexpr std::uint32_t kNextButtonKey = 0x2EA05A;
inline constexpr std::uint32_t kNextDisabledKey = 0x5A5A6E;
inline constexpr std::uint32_t kScrollUpKey = 0xC02E60;
inline constexpr std::uint32_t kScrollDownKey = 0x60C02E;
inline constexpr std::uint32_t kAlliesSwitchKey = 0x1E3CA8;
inline constexpr std::uint32_t kAxisSwitchKey = 0x8A8A2E;
// The flags of the US, Britain, Canada, France and Germany, in the order of the screens' nationality states.
inline constexpr std::array<std::uint32_t, 5> kFlagKeys = {0xA81E1E, 0xA81E28, 0xA81E32, 0xA81E3C, 0xA81E46};

// Every picture above, named as on disk.
std::vector<KeyedPicture> FrontEndGizmoPictureFiles();

// The front end's button pictures: a face with its label, and an arrow button, each with its key block.
Picture KeyedButton(std::int32_t width, std::int32_t height, std::uint32_t face, const char* label, std::uint32_t ink,
                    std::uint32_t key);
Picture KeyedArrow(std::int32_t width, std::int32_t height, bool up, std::uint32_t key);
// An arrow button in the rectangle: the face and the arrow of KeyedArrow, without a key block.
void PaintArrowButton(Picture& picture, const PictureRect& rect, bool up);
// A cream triangle pointing up or down, filling the rectangle's middle.
void PaintArrow(Picture& picture, const PictureRect& rect, bool up);

} // namespace datakit
