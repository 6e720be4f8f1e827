#include "tests/e2e/Roster.h"

#include "tools/datakit/RosterPictures.h"

#include <string>

namespace e2e {

bool FirstRibbonShows(const Pixels& pixels, int row, const char* ribbon) {
    const std::uint32_t key = datakit::RosterPictureKey(std::string("menus/medals/") + ribbon);
    return KeyShown(pixels, kRowLeft + 455, kRowTop + kRowStep * row + 4, 14, 21, key);
}

} // namespace e2e
