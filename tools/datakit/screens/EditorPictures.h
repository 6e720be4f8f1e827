#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The battle editor's page with its controls at rest, its briefing pop-up's page, and the lit pictures of its
// controls. Hill 108's map picture, the white box of the deployment squares and the location icons are the battle
// maps' (BattleMapPictures.h).
inline constexpr const char* kEditorPageFile = "menus/editor/editor_screen_tavo.bmp";
inline constexpr const char* kBriefingPageFile = "menus/common/briefing_txt_tavo.bmp";
// The ground the square tools show their squares' tint over, and the ink of the pop-up's words.
inline constexpr std::uint32_t kSquareToolGround = 0x5C9444;
inline constexpr std::uint32_t kBriefingWordInk = 0x282018;
// The page's parchment under the lists and the file list.
inline constexpr std::uint32_t kEditorListFace = 0xE8DCC0;
// The words beside the editor's three tabs, which hold the group types by class: class 0, the plain infantry; classes
// 2 and 3, the scouts and snipers; every other class, the engineers, the headquarters, the heavy mortars and the
// guns and vehicles.
inline constexpr std::array<const char*, 3> kEditorTabWords{"INFANTRY", "SCOUTS/SNIPERS",
                                                            "HQ/ENGINEERS/HEAVY WEAPONS/VEHICLES"};

std::vector<NamedPicture> EditorPictureFiles();

} // namespace datakit
