#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The battle screen's bottom panel: its page (the group board, the console with the clock and the buttons' wells,
// the soldier board), the group and soldier monitors with their highlighter and selection frame (the selector is the
// battle maps' own), the lights
// and icons of its gadgets, its seven buttons, the rank insignia of the seven nations, the sample weapons' picture
// and the group icons of both sides' sample types.
std::vector<NamedPicture> PanelPictureFiles();

} // namespace datakit
