#include "tests/support/PictureOnScreen.h"

#include "tools/datakit/ScreenPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channelA = static_cast<int>((a >> shift) & 0xFF);
        const int channelB = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(channelA - channelB) > kChannelTolerance) {
            return false;
        }
    }
    return true;
}

// Coordinates across [first, end) of a part's axis, a pixel in from either edge where the part is wide enough.
std::vector<std::int32_t> PointsAcross(std::int32_t first, std::int32_t end) {
    if (end - first > 4) {
        ++first;
        --end;
    }
    const std::int32_t length = end - first;
    const std::int32_t step = std::max(1, length / kPointsAcross);
    std::vector<std::int32_t> points;
    for (std::int32_t at = first + step / 2; at < end; at += step) {
        points.push_back(at);
    }
    return points;
}

// Where the picture's pixel lands within its place, the picture turned clockwise in its square.
std::pair<std::int32_t, std::int32_t> Turned(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t turns) {
    switch (((turns % 4) + 4) % 4) {
        case 1:
            return {side - 1 - y, x};
        case 2:
            return {side - 1 - x, side - 1 - y};
        case 3:
            return {y, side - 1 - x};
        default:
            return {x, y};
    }
}

} // namespace

const datakit::Picture& KitScreenPicture(std::string_view file) {
    static const std::map<std::string, datakit::Picture, std::less<>> drawn = [] {
        std::map<std::string, datakit::Picture, std::less<>> pictures;
        for (datakit::NamedPicture& named : datakit::ScreenPictureFiles()) {
            pictures.emplace(std::move(named.file), std::move(named.picture));
        }
        return pictures;
    }();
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
    int counted = 0;
    int shown = 0;
    for (const std::int32_t y : PointsAcross(part.top, part.bottom)) {
        for (const std::int32_t x : PointsAcross(part.left, part.right)) {
            const std::uint32_t colour = picture.At(x, y);
            const auto [placedX, placedY] = Turned(x, y, picture.Width(), place.quarterTurns);
            const std::int32_t screenX = place.left + placedX * place.scale + place.scale / 2;
            const std::int32_t screenY = place.top + placedY * place.scale + place.scale / 2;
            if (colour == 0 || screenX < 0 || screenY < 0 || screenX >= kScreenWidth || screenY >= kScreenHeight ||
                screen.size() < static_cast<std::size_t>(kScreenWidth * kScreenHeight)) {
                continue;
            }
            ++counted;
            shown += Near(screen[static_cast<std::size_t>(screenY) * kScreenWidth + screenX], colour) ? 1 : 0;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(shown) / counted;
}

bool PictureShown(const std::vector<std::uint32_t>& screen, std::string_view file, PicturePlace place,
                  PicturePart part) {
    return ShareShown(screen, KitScreenPicture(file), place, part) >= kShownShare;
}

} // namespace testsupport
