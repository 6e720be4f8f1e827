#include "tests/e2e/Roster.h"

#include <string>

namespace e2e {

bool ShowsTheRoster(const Pixels& pixels) {
    // Above the soldiers' board and the medal case and left of the side switches, which cover the rest of the page.
    return PictureAt(pixels, "menus/soldierdetail/soldier_detail_tavo.bmp", 0, 0, {0, 0, 780, 236});
}

bool FirstRibbonShows(const Pixels& pixels, int row, const char* ribbon) {
    return PictureAt(pixels, std::string("menus/medals/") + ribbon, kRowLeft + 455, kRowTop + kRowStep * row + 4);
}

bool MedalShown(const Pixels& pixels, const char* medal) {
    return PictureAt(pixels, std::string("menus/medals/") + medal, kMedalCase.x, kMedalCase.y);
}

} // namespace e2e
