#include "tests/e2e/JumpMapShown.h"

#include "tools/datakit/screens/BattleMapPictures.h"

#include <cmath>
#include <numbers>

namespace e2e {
namespace {

// The turns tried, every half degree, and the places of the tip tried within a pixel, every half pixel.
constexpr int kTurns = 720;
constexpr int kPlacesAcross = 2;
// How far from its tip the turned arrow reaches, with the screen's filtering.
constexpr int kArrowExtent = 24;
// A turned arrow drawn from a texture is filtered between the texels nearest each pixel, so only the pixels the
// picture covers wholly show its white; a pose a fraction of a pixel or a degree off the drawn one misses a few of
// them. Of the ground about it, left clear by a margin the filtering never reaches, hardly a pixel is as white.
constexpr double kLeastCoveredShare = 0.75;
constexpr double kMostWhiteClearShare = 0.05;
// A pixel of the arrow's head, wholly white, lies this near its tip.
constexpr int kHeadNearTip = 3;

struct Offset {
    int dx;
    int dy;
};

// A turn of the arrow and the place of its tip within its pixel, with the pixels (from the tip's pixel) the arrow
// then covers wholly.
struct Pose {
    double cos = 1.0;
    double sin = 0.0;
    double fractionX = 0.0;
    double fractionY = 0.0;
    std::vector<Offset> covered;
};

const datakit::Picture& ArrowPicture() {
    return testsupport::KitScreenPicture(datakit::kCameraArrowFile);
}

bool Drawn(const datakit::Picture& arrow, int x, int y) {
    return x >= 0 && y >= 0 && x < arrow.Width() && y < arrow.Height() && arrow.At(x, y) != 0;
}

// A point on the screen at (x, y) from the tip, in the arrow's own axes turned back: where it falls on the picture,
// whose top-right corner is the tip, in texels.
struct OnPicture {
    double u;
    double v;
};
OnPicture Unturned(const datakit::Picture& arrow, const Pose& pose, double x, double y) {
    return {pose.cos * x + pose.sin * y + arrow.Width(), -pose.sin * x + pose.cos * y};
}

// How much of the pixel centred there the picture covers, filtered between its four nearest texels.
double Cover(const datakit::Picture& arrow, OnPicture at) {
    const double u = at.u - 0.5;
    const double v = at.v - 0.5;
    const int left = static_cast<int>(std::floor(u));
    const int top = static_cast<int>(std::floor(v));
    const double across = u - left;
    const double down = v - top;
    return (1 - across) * (1 - down) * Drawn(arrow, left, top) + across * (1 - down) * Drawn(arrow, left + 1, top) +
           (1 - across) * down * Drawn(arrow, left, top + 1) + across * down * Drawn(arrow, left + 1, top + 1);
}

// Whether no texel the filtering could blend into the pixel there, nor one beyond, is drawn.
bool ClearAbout(const datakit::Picture& arrow, OnPicture at) {
    for (int y = static_cast<int>(std::floor(at.v - 1.5)); y <= static_cast<int>(std::floor(at.v + 1.5)); ++y) {
        for (int x = static_cast<int>(std::floor(at.u - 1.5)); x <= static_cast<int>(std::floor(at.u + 1.5)); ++x) {
            if (Drawn(arrow, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The screen offset of a pixel's centre from the tip.
double FromTip(int offset, double fraction) {
    return offset + 0.5 - fraction;
}

const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = [] {
        const datakit::Picture& arrow = ArrowPicture();
        std::vector<Pose> all;
        for (int turn = 0; turn < kTurns; ++turn) {
            const double angle = 2.0 * std::numbers::pi * turn / kTurns;
            for (int place = 0; place < kPlacesAcross * kPlacesAcross; ++place) {
                Pose pose{std::cos(angle),
                          std::sin(angle),
                          static_cast<double>(place % kPlacesAcross) / kPlacesAcross,
                          static_cast<double>(place / kPlacesAcross) / kPlacesAcross,
                          {}};
                for (int dy = -kArrowExtent; dy <= kArrowExtent; ++dy) {
                    for (int dx = -kArrowExtent; dx <= kArrowExtent; ++dx) {
                        const OnPicture at =
                            Unturned(arrow, pose, FromTip(dx, pose.fractionX), FromTip(dy, pose.fractionY));
                        if (Cover(arrow, at) > 0.999) {
                            pose.covered.push_back({dx, dy});
                        }
                    }
                }
                all.push_back(std::move(pose));
            }
        }
        return all;
    }();
    return poses;
}

bool OnScreen(int x, int y) {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}

// How the arrow in the pose with its tip in the pixel matches the screen: the share of the pixels it covers wholly
// that show its white, and the share of the ground it leaves clear about it that does too; none when too few show it.
struct Match {
    double covered = 0.0;
    double whiteClear = 1.0;
};
std::optional<Match> MatchAt(const Pixels& pixels, const datakit::Picture& arrow, const Pose& pose, int x, int y,
                             std::uint32_t white) {
    const auto isWhite = [&](int px, int py) {
        return OnScreen(px, py) && Near(At(pixels, px, py), white, kTolerance);
    };
    const auto missesAllowed = static_cast<int>((1.0 - kLeastCoveredShare) * static_cast<double>(pose.covered.size()));
    int misses = 0;
    for (const Offset& offset : pose.covered) {
        misses += isWhite(x + offset.dx, y + offset.dy) ? 0 : 1;
        if (misses > missesAllowed) {
            return std::nullopt;
        }
    }
    int clear = 0;
    int whiteClear = 0;
    for (int dy = -kArrowExtent; dy <= kArrowExtent; ++dy) {
        for (int dx = -kArrowExtent; dx <= kArrowExtent; ++dx) {
            const OnPicture at = Unturned(arrow, pose, FromTip(dx, pose.fractionX), FromTip(dy, pose.fractionY));
            const bool nearTheArrow = at.u > -2 && at.v > -2 && at.u < arrow.Width() + 2 && at.v < arrow.Height() + 2;
            if (nearTheArrow && ClearAbout(arrow, at)) {
                ++clear;
                whiteClear += isWhite(x + dx, y + dy) ? 1 : 0;
            }
        }
    }
    const double covered = 1.0 - static_cast<double>(misses) / static_cast<double>(pose.covered.size());
    return Match{covered, clear == 0 ? 1.0 : static_cast<double>(whiteClear) / clear};
}

} // namespace

std::vector<Point> JumpMapDots(const Pixels& pixels, const char* file) {
    std::vector<Point> dots;
    const datakit::Picture& dot = testsupport::KitScreenPicture(file);
    if (dot.Width() < 2 || dot.Height() < 2) {
        return dots;
    }
    // A pixel inside the dot of its own colour, looked at before the whole picture.
    const std::uint32_t inside = dot.At(dot.Width() / 2, dot.Height() / 2);
    for (int y = kJumpMapTop; y + dot.Height() <= kJumpMapBottom && !pixels.empty(); ++y) {
        for (int x = kJumpMapLeft; x + dot.Width() <= kJumpMapRight; ++x) {
            if (Near(At(pixels, x + dot.Width() / 2, y + dot.Height() / 2), inside, kTolerance) &&
                PictureAt(pixels, file, x, y)) {
                dots.push_back({x, y});
            }
        }
    }
    return dots;
}

std::optional<CameraArrow> CameraArrowNear(const Pixels& pixels, Point near, int reach) {
    const datakit::Picture& arrow = ArrowPicture();
    if (pixels.empty() || arrow.Width() == 0) {
        return std::nullopt;
    }
    const std::uint32_t white = arrow.At(arrow.Width() - 1, 0);
    const auto headNear = [&](int x, int y) {
        for (int dy = -kHeadNearTip; dy <= kHeadNearTip; ++dy) {
            for (int dx = -kHeadNearTip; dx <= kHeadNearTip; ++dx) {
                if (OnScreen(x + dx, y + dy) && Near(At(pixels, x + dx, y + dy), white, kTolerance)) {
                    return true;
                }
            }
        }
        return false;
    };
    std::optional<CameraArrow> best;
    double bestScore = 0.0;
    for (int y = near.y - reach; y <= near.y + reach; ++y) {
        for (int x = near.x - reach; x <= near.x + reach; ++x) {
            if (!headNear(x, y)) {
                continue;
            }
            for (const Pose& pose : Poses()) {
                const std::optional<Match> match = MatchAt(pixels, arrow, pose, x, y, white);
                const double score = match ? match->covered - match->whiteClear : 0.0;
                if (match && match->whiteClear <= kMostWhiteClearShare && score > bestScore) {
                    bestScore = score;
                    // The picture's arrow points from its bottom-left corner to the tip at its top-right one.
                    const double alongX = std::numbers::sqrt2 / 2;
                    const double alongY = -std::numbers::sqrt2 / 2;
                    best = CameraArrow{x + pose.fractionX, y + pose.fractionY, pose.cos * alongX - pose.sin * alongY,
                                       pose.sin * alongX + pose.cos * alongY};
                }
            }
        }
    }
    return best;
}

} // namespace e2e
