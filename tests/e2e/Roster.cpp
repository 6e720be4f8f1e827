#include "tests/e2e/Roster.h"

#include "tools/datakit/painting/Picture.h"

#include <string>

namespace e2e {
namespace {

// A row's state bar, from its origin: a well of the block's size, the bar standing in it from the bottom.
constexpr int kStateBarLeft = 123;
constexpr int kStateBarTop = 3;
constexpr int kBarSide = 22;
// The heights of a wounded and an incapacitated man's bars: 499 and 249 in a thousand of a full one.
constexpr int kWoundedBar = kBarSide * 499 / 999;
constexpr int kIncapacitatedBar = kBarSide * 249 / 999;
// A row's ribbons, from its origin, and the most a man can have: one of each kind of medal.
constexpr int kRibbonsLeft = 455;
constexpr int kRibbonsTop = 4;
constexpr int kRibbonStep = 17;
constexpr int kMedalKinds = 6;

// How high the bar of that colour's block stands in the row's state bar well: the lines from its bottom up that
// show the lines of the block's lower part, each nearly all of its width (a 16-bit texture keeps 5 or 6 bits of a
// channel).
int StateBarHeight(const Pixels& pixels, int row, const char* colour) {
    constexpr int kTolerance = 12;
    constexpr int kLineShown = kBarSide - 2;
    const datakit::Picture& block = testsupport::KitScreenPicture(std::string("menus/gizmos/") + colour + "_block.bmp");
    const int left = kRowLeft + kStateBarLeft;
    const int bottom = kRowTop + kRowStep * row + kStateBarTop + kBarSide;
    int height = 0;
    for (; height < kBarSide && block.Width() == kBarSide; ++height) {
        int shown = 0;
        for (int x = 0; x < kBarSide; ++x) {
            shown += Near(At(pixels, left + x, bottom - 1 - height), block.At(x, kBarSide - 1 - height), kTolerance);
        }
        if (shown < kLineShown) {
            break;
        }
    }
    return height;
}

// Whether the row shows the ribbon among the man's ribbons.
bool WearsRibbon(const Pixels& pixels, int row, const char* ribbon) {
    for (int n = 0; n < kMedalKinds; ++n) {
        if (PictureAt(pixels, std::string("menus/medals/") + ribbon, kRowLeft + kRibbonsLeft + kRibbonStep * n,
                      kRowTop + kRowStep * row + kRibbonsTop)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool ShowsTheRoster(const Pixels& pixels) {
    // Above the soldiers' board and the medal case and left of the side switches, which cover the rest of the page.
    return PictureAt(pixels, "menus/soldierdetail/soldier_detail_tavo.bmp", 0, 0, {0, 0, 780, 236});
}

bool FirstRibbonShows(const Pixels& pixels, int row, const char* ribbon) {
    return PictureAt(pixels, std::string("menus/medals/") + ribbon, kRowLeft + kRibbonsLeft,
                     kRowTop + kRowStep * row + kRibbonsTop);
}

bool MedalShown(const Pixels& pixels, const char* medal) {
    return PictureAt(pixels, std::string("menus/medals/") + medal, kMedalCase.x, kMedalCase.y);
}

std::string StateShown(const Pixels& pixels, int row, const char* woundRibbon) {
    const int green = StateBarHeight(pixels, row, "green");
    const int red = StateBarHeight(pixels, row, "red");
    const bool woundMedal = WearsRibbon(pixels, row, woundRibbon);
    if (green == kBarSide && red == 0 && !woundMedal) {
        return "fit";
    }
    if (green == 0 && woundMedal && (red == kWoundedBar || red == kIncapacitatedBar || red == 0)) {
        return red == kWoundedBar ? "wounded" : red == kIncapacitatedBar ? "incapacitated" : "killed";
    }
    return "a green bar " + std::to_string(green) + " high, a red one " + std::to_string(red) +
           (woundMedal ? ", " : ", no ") + "wound medal";
}

} // namespace e2e
