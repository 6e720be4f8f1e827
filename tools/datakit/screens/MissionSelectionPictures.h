#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// Mission selection's page and the pictures of its controls. The page shows every control at rest (the controls draw
// only their "on", pressed or hovered pictures) and a parchment list box.
inline constexpr const char* kMissionPageFile = "menus/gamescreen/scenario_selection_tavo.bmp";
// The face of a lit time-limit quadrant.
inline constexpr std::uint32_t kTimerLitFace = 0xE0B040;
// The dark words on lit controls.
inline constexpr std::uint32_t kLitLabelInk = 0x282018;

// A lit control's picture: a button of that face and label in dark ink.
NamedPicture LitControl(const char* file, std::int32_t width, std::int32_t height, std::uint32_t face,
                        const char* label);

// Every picture above and the other controls' ("gizmos") pictures, named as on disk.
std::vector<NamedPicture> MissionSelectionPictureFiles();

} // namespace datakit
