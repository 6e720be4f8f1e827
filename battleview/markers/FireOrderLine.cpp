#include "battleview/markers/FireOrderLine.h"

#include "battleview/markers/ElementPlacement.h"
#include "battleview/markers/OrderLineSituation.h"

#include <cmath>

namespace {

// Green, light green, yellow, orange, black.
constexpr std::int32_t kBandTextures[FireOrderLine::kBands] = {3, 4, 2, 5, 6};
constexpr std::size_t kStopped = 3;
// A band that starts at the firer's own cell still shows.
constexpr float kFirstCell = 1.0f;

// The point `distance` along the line from `a`, the line being `d` of length `length`.
engine::Vector3 Along(const engine::Vector3& a, const engine::Vector3& d, float distance, float length) {
    const float part = distance / length;
    return {a.x + part * d.x, a.y + part * d.y, a.z + part * d.z};
}

} // namespace

FireOrderLine::FireOrderLine(std::int32_t markerType) : Marker(markerType) {
    for (const std::int32_t texture : kBandTextures) {
        AddElement(texture);
    }
}

FireOrderLine::~FireOrderLine() = default;

void FireOrderLine::Rebuild() {
    Marker::Rebuild();
    for (std::int32_t i = 0; i < kBands; ++i) {
        ShowElement(GetElement(i), false);
    }
    const std::int32_t count = ComputeBands();
    for (std::int32_t i = count - 1; i >= 0; --i) {
        MarkerElement* band = GetElement(i);
        PlaceElement(band, i == 0 ? GetStart() : ends_[static_cast<std::size_t>(i - 1)],
                     ends_[static_cast<std::size_t>(i)]);
        ShowElement(band, true);
    }
}

std::int32_t FireOrderLine::ComputeBands() {
    const OrderLineSituation& situation = OrderLines();
    FireLineShooter shooter;
    if (!situation.SelectedShooter(shooter)) {
        return 0;
    }
    const engine::Vector3& a = GetStart();
    const engine::Vector3& b = GetEnd();
    const engine::Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    ends_.fill(a);
    if (length == 0.0f) {
        return kBands;
    }
    const auto minimum = static_cast<float>(shooter.minimumRange);
    const auto reach = static_cast<float>(shooter.maximumRange);
    if (shooter.support) {
        if (minimum > length) {
            ends_[4] = b;
        } else if (length < reach) {
            ends_[3] = b;
            ends_[4] = b;
        } else {
            ends_[3] = Along(a, d, reach, length);
            ends_[4] = b;
        }
        return kBands;
    }

    // A soldier no weapon row arms cannot fire at all: the whole line is black.
    if (!shooter.armed) {
        ends_[4] = b;
        return kBands;
    }

    // Direct fire. A vehicle's reach plays no part. The reach cuts only what stands in the way: over open ground
    // the line stays green to the target however far it lies, and bare hands (reach 0) show it all green too.
    const bool reachCounts = !shooter.vehicle;
    std::array<float, kBands> t{};
    LineOfFireDistances walked;
    bool blocked = !situation.WalkLineOfFire(a, b, shooter, walked);
    for (std::size_t j = 0; j < walked.size(); ++j) {
        t[j] = walked[j];
    }
    for (float& distance : t) {
        distance *= kCellSize;
        if (reachCounts && reach < distance) {
            distance = reach;
            blocked = true;
        }
    }
    std::size_t last = 0;
    for (std::size_t j = 0; j <= kStopped; ++j) {
        if (t[j] != 0.0f) {
            last = j;
        }
    }
    if (last > 0 && (!blocked || last <= 2)) {
        for (std::size_t j = 0; j < last; ++j) {
            if (t[j] == 0.0f) {
                t[j] = j == 0 ? kFirstCell : t[j - 1];
            }
        }
    }
    float covered = 0.0f;
    for (std::size_t j = 0; j <= kStopped; ++j) {
        if (j == 0) {
            covered += t[0];
        } else if (t[j] != 0.0f) {
            covered += t[j] - t[j - 1];
        }
        if (covered > length) {
            t[j] -= covered - length;
        }
    }
    if (covered == 0.0f) {
        ends_.fill(b);
    } else {
        for (std::int32_t m = blocked ? 1 : 2; m >= 0; --m) {
            const auto at = static_cast<std::size_t>(m);
            if (t[at] == 0.0f && t[at + 1] != 0.0f) {
                t[at] = t[at + 1];
            }
        }
        float walkedTo = blocked && t[0] == 0.0f ? t[kStopped] : t[0];
        ends_[0] = Along(a, d, walkedTo, length);
        for (std::size_t j = 1; j <= kStopped; ++j) {
            if (t[j] - walkedTo > 0.0f) {
                const engine::Vector3& from = ends_[j - 1];
                const float part = (t[j] - walkedTo) / length;
                ends_[j] = {from.x + part * d.x, from.y + part * d.y, from.z + part * d.z};
                walkedTo = t[j];
            } else {
                ends_[j] = t[j] == 0.0f && !blocked ? b : ends_[j - 1];
            }
        }
        ends_[4] = b;
    }
    return kBands;
}
