#include "tools/datakit/world/KitHedgerows.h"

#include "tools/datakit/world/KitTrees.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

constexpr std::int32_t kCells = 144;
constexpr float kCellSize = 2.5f;
// Units between a hedgerow's bushes: the bush model's crossed planes, about 10 units wide, still overlap at any
// heading, and few enough bushes keep the view quick to draw.
constexpr float kHedgeSpacing = 6.0f;
// A field gate, wide enough for a tank, every so far along a hedgerow.
constexpr float kGateEvery = 80.0f;
constexpr float kGateWidth = 9.0f;
// About one bush in eight has an oak standing in it.
constexpr std::uint32_t kOakOneIn = 8;
constexpr float kBattlePlaceClearance = 20.0f;
constexpr float kCellClearance = 3.5f;

// A fixed scramble of the bush's number, so that the oaks and the bushes' small offsets look unplanned yet come out
// the same on every run.
std::uint32_t Scramble(std::uint32_t n) {
    n ^= n >> 16;
    n *= 0x7FEB352Du;
    n ^= n >> 15;
    n *= 0x846CA68Bu;
    return n ^ (n >> 16);
}

// Whether every cell within `clearance` units of (x, z) is open ground, and (x, z) lies in the world.
bool OpenCellsAround(const std::vector<std::uint32_t>& cells, float x, float z, float clearance) {
    const auto first = [](float world) { return static_cast<std::int32_t>(std::floor(world / kCellSize)); };
    if (x < 0.0f || z < 0.0f || first(x) >= kCells || first(z) >= kCells) {
        return false;
    }
    for (std::int32_t row = std::max(0, first(z - clearance)); row <= std::min(kCells - 1, first(z + clearance));
         ++row) {
        for (std::int32_t column = std::max(0, first(x - clearance));
             column <= std::min(kCells - 1, first(x + clearance)); ++column) {
            if (cells[static_cast<std::size_t>(row * kCells + column)] != Hill108Ground) {
                return false;
            }
        }
    }
    return true;
}

bool HedgeMayStand(const HedgeGround& ground, float x, float z) {
    if (x < ground.west || x > ground.east || z < ground.south || z > ground.north) {
        return false;
    }
    for (const WorldPoint& place : ground.battlePlaces) {
        if (std::hypot(x - place.x, z - place.z) < kBattlePlaceClearance) {
            return false;
        }
    }
    return OpenCellsAround(ground.cells, x, z, kCellClearance);
}

} // namespace

std::vector<WldTree> Hedgerows(const std::vector<Hedgeline>& lines, const HedgeGround& ground) {
    std::vector<WldTree> trees;
    std::uint32_t bush = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const Hedgeline& points = lines[line];
        // Each line's gates fall at a place of their own along it.
        const float gatePhase = static_cast<float>(Scramble(static_cast<std::uint32_t>(line)) % 40u);
        float along = 0.0f;
        float next = 0.0f;
        for (std::size_t k = 1; k < points.size(); ++k) {
            const float dx = points[k].x - points[k - 1].x;
            const float dz = points[k].z - points[k - 1].z;
            const float length = std::hypot(dx, dz);
            for (; next <= along + length; next += kHedgeSpacing) {
                const float t = (next - along) / length;
                const std::uint32_t chance = Scramble(++bush);
                // A step to one side or the other of up to half a unit.
                const float aside = (static_cast<float>(chance % 11u) - 5.0f) / 10.0f;
                const float x = points[k - 1].x + t * dx - aside * dz / length;
                const float z = points[k - 1].z + t * dz + aside * dx / length;
                if (std::fmod(next + gatePhase, kGateEvery) < kGateWidth || !HedgeMayStand(ground, x, z)) {
                    continue;
                }
                trees.push_back({x, z, kKitHedgeKind});
                if (chance / 16u % kOakOneIn == 0) {
                    trees.push_back({x, z, kKitOakKind});
                }
            }
            along += length;
        }
    }
    return trees;
}

Hedgeline HedgelineAlongZ(float (*x)(float z), float from, float to) {
    Hedgeline line;
    for (float z = from; z < to; z += 10.0f) {
        line.push_back({x(z), z});
    }
    line.push_back({x(to), to});
    return line;
}

} // namespace datakit
