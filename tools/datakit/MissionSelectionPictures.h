#pragma once

#include "tools/datakit/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// Mission selection's page and the pictures of its controls. The page shows every control at rest (the controls draw
// only their "on", pressed or hovered pictures) and a parchment list box; each picture carries a key block of its own
// colour at KeyBlockOf(width, height), and every control at rest the page's at-rest key at the same place.
inline constexpr const char* kMissionPageFile = "menus/gamescreen/scenario_selection_tavo.bmp";
inline constexpr std::uint32_t kMissionPageKey = 0x7A5A2A;
inline constexpr std::uint32_t kMissionControlAtRest = 0x5A2A7A;
// The lit quadrant of each time-limit picture, in choice order (15, 30, 45 minutes, open), and their keys.
inline constexpr std::array<std::uint32_t, 4> kTimerKeys{0x2AD0A0, 0xA02AD0, 0xD0A02A, 0x2A2AD0};
// The realism pictures' keys, by aid flags off (0-4).
inline constexpr std::array<std::uint32_t, 5> kRealismKeys{0xF0202A, 0xF0702A, 0xF0C02A, 0xA0F02A, 0x2AF070};
// The mission tabs' keys: battle, operation, campaign.
inline constexpr std::array<std::uint32_t, 3> kMissionTabKeys{0x3A6AF0, 0x6A3AF0, 0x3AF06A};
// The saved switch's "on" picture.
inline constexpr std::uint32_t kSavedSwitchKey = 0x701AB0;
// The face of a lit time-limit quadrant.
inline constexpr std::uint32_t kTimerLitFace = 0xE0B040;

// A lit control's picture: a button of that face and label in dark ink, with its own key.
KeyedPicture LitControl(const char* file, std::int32_t width, std::int32_t height, std::uint32_t face,
                        const char* label, std::uint32_t key);

// Every picture above and the other controls' ("gizmos") pictures, named as on disk.
std::vector<KeyedPicture> MissionSelectionPictureFiles();

} // namespace datakit
