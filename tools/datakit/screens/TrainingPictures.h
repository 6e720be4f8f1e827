#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// Basic training's page (the five school buttons and Back at rest, the schools' names beside their buttons), the
// lit school button and Back (black around them, which the game shows through), the picture frame's six pictures
// (the screen's own, then one per school, half the frame's size: the game stretches them over it) and the closing
// picture that ends the program.
inline constexpr const char* kTrainingPageFile = "menus/basictraining/basic_screen.bmp";
inline constexpr std::int32_t kSchoolPictureWidth = 202;
inline constexpr std::int32_t kSchoolPictureHeight = 211;
inline constexpr const char* kClosingPictureFile = "menus/logos/closing0.bmp";

// Every picture above, named as on disk.
std::vector<NamedPicture> TrainingPictureFiles();

} // namespace datakit
