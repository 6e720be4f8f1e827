#pragma once

#include "tools/datakit/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// Basic training's page (the five school buttons and Back at rest, the schools' names beside their buttons), the
// lit school button and Back (black around them, which the game shows through), the picture frame's six pictures
// (the screen's own, then one per school, half the frame's size: the game stretches them over it) and the closing
// picture that ends the program.
inline constexpr const char* kTrainingPageFile = "menus/basictraining/basic_screen.bmp";
// Colours older tests look for on these pictures; not painted. The frame's, in state order: the screen's own, then
// the schools in button order.
inline constexpr std::uint32_t kTrainingPageKey = 0x6A4A1C;
inline constexpr std::array<std::uint32_t, 6> kSchoolPictureKeys{0x28A0E0, 0xE0A028, 0xA028E0,
                                                                 0x28E0A0, 0xA0E028, 0xE028A0};
inline constexpr std::int32_t kSchoolPictureWidth = 202;
inline constexpr std::int32_t kSchoolPictureHeight = 211;
inline constexpr const char* kClosingPictureFile = "menus/logos/closing0.bmp";
inline constexpr std::uint32_t kClosingPictureKey = 0x1C6A4A;

// Every picture above, named as on disk.
std::vector<NamedPicture> TrainingPictureFiles();

} // namespace datakit
