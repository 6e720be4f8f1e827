#pragma once

#include "tools/datakit/Picture.h"

#include <string>
#include <vector>

namespace datakit {

// A picture of the screens as the data set holds it.
struct NamedPicture {
    // The file under the data set's root, lower case.
    std::string file;
    Picture picture;
};

// Every picture the front-end, battle and editor screens draw, named as on disk.
std::vector<NamedPicture> ScreenPictureFiles();

} // namespace datakit
