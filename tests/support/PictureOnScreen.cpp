#include "tests/support/PictureOnScreen.h"

#include "tools/datakit/screens/ScreenPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace testsupport {

namespace {

constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
// A 16-bit texture keeps 5 or 6 bits of a channel; stretching blends neighbours a little at the sampled points.
constexpr int kChannelTolerance = 12;
// Points sampled across each axis of the part at most.
constexpr std::int32_t kPointsAcross = 24;

bool Near(std::uint32_t a, std::uint32_t b) {
    return ChannelsNear(a, b, kChannelTolerance);
}

// About `across` coordinates across [first, end) of a part's axis, a pixel in from either edge where the part is wide
// enough.
std::vector<std::int32_t> PointsAcross(std::int32_t first, std::int32_t end, std::int32_t across) {
    if (end - first > 4) {
        ++first;
        --end;
    }
    const std::int32_t length = end - first;
    const std::int32_t step = std::max(1, length / across);
    std::vector<std::int32_t> points;
    for (std::int32_t at = first + step / 2; at < end; at += step) {
        points.push_back(at);
    }
    return points;
}

// The screen offset of the middle of a picture's pixel `at` along an axis of `length` pixels, drawn `drawn` pixels
// long, or `scale` times its length where `drawn` is 0.
std::int32_t OnScreen(std::int32_t at, std::int32_t length, std::int32_t drawn, std::int32_t scale) {
    if (drawn <= 0) {
        return at * scale + scale / 2;
    }
    return static_cast<std::int32_t>((static_cast<std::int64_t>(2 * at + 1) * drawn) / (2 * length));
}

// Whether a picture squeezed to `drawn` pixels along an axis of `length` still shows its pixel `at` at the screen
// offset: squeezing drops some of its pixels, whose places show their neighbours.
bool Drawn(std::int32_t at, std::int32_t offset, std::int32_t length, std::int32_t drawn) {
    if (drawn <= 0 || drawn >= length) {
        return true;
    }
    return static_cast<std::int32_t>((static_cast<std::int64_t>(2 * offset + 1) * length) / (2 * drawn)) == at;
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Where a square picture's pixel lands within its place, the picture turned clockwise the quarter turns.
Point Turned(Point point, std::int32_t side, std::int32_t turns) {
    switch (((turns % 4) + 4) % 4) {
        case 1:
            return {side - 1 - point.y, point.x};
        case 2:
            return {side - 1 - point.x, side - 1 - point.y};
        case 3:
            return {point.y, side - 1 - point.x};
        default:
            return point;
    }
}

struct Shown {
    int counted;
    int shown;
};

// How many of the picture's points at its place lie on the screen, and at how many the screen shows the picture's
// colour. Points the picture leaves black are not counted: the game keys black out of many pictures.
Shown CountShown(const std::vector<std::uint32_t>& screen, const datakit::Picture& picture, PicturePlace place,
                 const std::vector<Point>& points) {
    Shown result{0, 0};
    if (screen.size() < static_cast<std::size_t>(kScreenWidth * kScreenHeight)) {
        return result;
    }
    for (const Point& point : points) {
        const std::uint32_t colour = picture.At(point.x, point.y);
        const Point placed = Turned(point, picture.Width(), place.quarterTurns);
        const std::int32_t screenX = place.left + OnScreen(placed.x, picture.Width(), place.width, place.scale);
        const std::int32_t screenY = place.top + OnScreen(placed.y, picture.Height(), place.height, place.scale);
        if (colour == 0 || screenX < 0 || screenY < 0 || screenX >= kScreenWidth || screenY >= kScreenHeight ||
            !Drawn(placed.x, screenX - place.left, picture.Width(), place.width) ||
            !Drawn(placed.y, screenY - place.top, picture.Height(), place.height)) {
            continue;
        }
        ++result.counted;
        result.shown += Near(screen[static_cast<std::size_t>(screenY) * kScreenWidth + screenX], colour) ? 1 : 0;
    }
    return result;
}

using KitPictures = std::map<std::string, datakit::Picture, std::less<>>;

const KitPictures& AllKitPictures() {
    static const KitPictures drawn = [] {
        KitPictures pictures;
        for (datakit::NamedPicture& named : datakit::ScreenPictureFiles()) {
            pictures.emplace(std::move(named.file), std::move(named.picture));
        }
        return pictures;
    }();
    return drawn;
}

// Colours further apart than a screen's rounding and filtering could bring them.
bool Apart(std::uint32_t a, std::uint32_t b) {
    return !ChannelsNear(a, b, 2 * kChannelTolerance);
}

// Points spread over the pixels at which the picture and another one of its size differ plainly, per such other
// picture: where the screen must show the file's own colours for the file to pass for shown, so that two pictures
// that share most of their art (a page's twins, buttons with other labels) are told apart.
const std::vector<std::vector<Point>>& TellingPoints(std::string_view file) {
    constexpr std::size_t kMostPoints = 400;
    static std::map<std::string, std::vector<std::vector<Point>>, std::less<>> cache;
    const auto cached = cache.find(file);
    if (cached != cache.end()) {
        return cached->second;
    }
    // A page is searched on a coarser grid: its differences from another page are words and panels, not pixels.
    constexpr std::int64_t kMostSearched = 40000;
    const datakit::Picture& picture = KitScreenPicture(file);
    const std::int64_t area = static_cast<std::int64_t>(picture.Width()) * picture.Height();
    std::int32_t stride = 1;
    while (area / (static_cast<std::int64_t>(stride) * stride) > kMostSearched) {
        ++stride;
    }
    std::vector<std::vector<Point>> sets;
    for (const auto& [name, other] : AllKitPictures()) {
        if (name == file || other.Width() != picture.Width() || other.Height() != picture.Height()) {
            continue;
        }
        std::vector<Point> differing;
        for (std::int32_t y = 0; y < picture.Height(); y += stride) {
            for (std::int32_t x = 0; x < picture.Width(); x += stride) {
                const std::uint32_t own = picture.At(x, y);
                if (own != 0 && Apart(own, other.At(x, y))) {
                    differing.push_back({x, y});
                }
            }
        }
        if (differing.empty()) {
            continue;
        }
        const std::size_t step = std::max<std::size_t>(1, differing.size() / kMostPoints);
        std::vector<Point> spread;
        for (std::size_t k = step / 2; k < differing.size(); k += step) {
            spread.push_back(differing[k]);
        }
        sets.push_back(std::move(spread));
    }
    return cache.emplace(std::string(file), std::move(sets)).first->second;
}

} // namespace

bool ChannelsNear(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

const datakit::Picture& KitScreenPicture(std::string_view file) {
    const KitPictures& drawn = AllKitPictures();
    static const datakit::Picture nothing(0, 0);
    const auto found = drawn.find(file);
    EXPECT_NE(found, drawn.end()) << "the kit writes no picture " << file;
    return found == drawn.end() ? nothing : found->second;
}

double ShareShown(const std::vector<std::uint32_t>& screen, const datakit::Picture& picture, PicturePlace place,
                  PicturePart part) {
    if (part.right <= part.left || part.bottom <= part.top) {
        part = {0, 0, picture.Width(), picture.Height()};
    }
    // A picture mostly black (a frame round a clear middle) gets a grid fine enough to meet its few drawn pixels.
    constexpr int kFewestCounted = 32;
    Shown found{0, 0};
    for (const std::int32_t across : {kPointsAcross, 8 * kPointsAcross}) {
        std::vector<Point> grid;
        for (const std::int32_t y : PointsAcross(part.top, part.bottom, across)) {
            for (const std::int32_t x : PointsAcross(part.left, part.right, across)) {
                grid.push_back({x, y});
            }
        }
        found = CountShown(screen, picture, place, grid);
        if (found.counted >= kFewestCounted) {
            break;
        }
    }
    return found.counted == 0 ? 0.0 : static_cast<double>(found.shown) / found.counted;
}

bool PictureShown(const std::vector<std::uint32_t>& screen, std::string_view file, PicturePlace place,
                  PicturePart part) {
    constexpr int kFewestTellingPoints = 3;
    const datakit::Picture& picture = KitScreenPicture(file);
    if (ShareShown(screen, picture, place, part) < kShownShare) {
        return false;
    }
    const bool whole = part.right <= part.left || part.bottom <= part.top;
    for (const std::vector<Point>& telling : TellingPoints(file)) {
        std::vector<Point> inPart;
        std::copy_if(telling.begin(), telling.end(), std::back_inserter(inPart), [&](const Point& point) {
            return whole ||
                   (point.x >= part.left && point.x < part.right && point.y >= part.top && point.y < part.bottom);
        });
        const auto [counted, shown] = CountShown(screen, picture, place, inPart);
        if (counted >= kFewestTellingPoints && shown < kShownShare * counted) {
            return false;
        }
    }
    return true;
}

} // namespace testsupport
