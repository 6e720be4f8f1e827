#pragma once

#include "tools/datakit/screens/BattlePopUpPictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

// The road into battle's map pictures: the map preview's strip (Back, the briefing's box and its scroll arrows at
// rest), the operation map (Normandy's coast with the battlefield's name plate, the briefing button, Back and Next at
// rest), the result markers (29 x 31: Allied, draw, Axis) and the current battle's marker (43 x 43) on black, which
// the screens draw as transparent, and the briefing button's pressed picture (Next and the flags are the front end's
// shared ones, FrontEndGizmoPictures.h), named as on disk.
std::vector<NamedPicture> StrategicPictureFiles();

} // namespace datakit
