#pragma once

#include "tools/datakit/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// Mission selection's page and the pictures of its controls. The page shows every control at rest (the controls draw
// only their "on", pressed or hovered pictures) and a parchment list box.
inline constexpr const char* kMissionPageFile = "menus/gamescreen/scenario_selection_tavo.bmp";
// Colours older tests look for on these pictures; not painted.
// The time-limit pictures', in choice order (15, 30, 45 minutes, open).
inline constexpr std::array<std::uint32_t, 4> kTimerKeys{0x2AD0A0, 0xA02AD0, 0xD0A02A, 0x2A2AD0};
// The realism pictures', by aid flags off (0-4).
inline constexpr std::array<std::uint32_t, 5> kRealismKeys{0xF0202A, 0xF0702A, 0xF0C02A, 0xA0F02A, 0x2AF070};
// The mission tabs': battle, operation, campaign.
inline constexpr std::array<std::uint32_t, 3> kMissionTabKeys{0x3A6AF0, 0x6A3AF0, 0x3AF06A};
// The saved switch's "on" picture.
inline constexpr std::uint32_t kSavedSwitchKey = 0x701AB0;
// The face of a lit time-limit quadrant.
inline constexpr std::uint32_t kTimerLitFace = 0xE0B040;

// A lit control's picture: a button of that face and label in dark ink.
NamedPicture LitControl(const char* file, std::int32_t width, std::int32_t height, std::uint32_t face,
                        const char* label);

// Every picture above and the other controls' ("gizmos") pictures, named as on disk.
std::vector<NamedPicture> MissionSelectionPictureFiles();

} // namespace datakit
