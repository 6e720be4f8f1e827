#pragma once

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The controls the front end's screens share (mission selection, the strategic map and the task-force purchase): Next
// lit and greyed, the minus and plus buttons greyed, the lists' scroll arrows, the side switches and the five nations'
// flags, named as on disk.
std::vector<NamedPicture> FrontEndGizmoPictureFiles();

// The front end's button pictures: a face with its label, and an arrow button.
Picture ButtonPicture(std::int32_t width, std::int32_t height, std::uint32_t face, const char* label,
                      std::uint32_t ink);
Picture ArrowPicture(std::int32_t width, std::int32_t height, bool up);
// An arrow button in the rectangle: the face and the arrow of ArrowPicture.
void PaintArrowButton(Picture& picture, const PictureRect& rect, bool up);
// A cream triangle pointing up or down, filling the rectangle's middle.
void PaintArrow(Picture& picture, const PictureRect& rect, bool up);

} // namespace datakit
