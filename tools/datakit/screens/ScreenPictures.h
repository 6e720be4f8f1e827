#pragma once

#include "tools/datakit/painting/Picture.h"

#include <vector>

namespace datakit {

// Every picture the front-end, battle and editor screens draw, named as on disk.
std::vector<NamedPicture> ScreenPictureFiles();

} // namespace datakit
