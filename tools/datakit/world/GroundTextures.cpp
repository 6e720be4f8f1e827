#include "tools/datakit/world/GroundTextures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

// `dark` to `light` by broad noise, then each spot a little lighter or darker by fine noise.
std::uint32_t Mottled(std::uint32_t dark, std::uint32_t light, float x, float z, float patch, std::uint32_t seed,
                      float grain) {
    const float broad = FractalNoise(x / patch, z / patch, seed, 3);
    const float fine = LatticeValue(static_cast<std::int32_t>(std::floor(x * 1.3f)),
                                    static_cast<std::int32_t>(std::floor(z * 1.3f)), seed + 7u);
    const float shade = 1.0f + grain * (fine - 0.5f);
    return ShadeColour(BlendColour(dark, light, std::clamp(broad * 1.6f - 0.3f, 0.0f, 1.0f)), shade);
}

std::uint32_t MeadowColour(float x, float z) {
    // Clumps of taller, yellower grass here and there.
    const std::uint32_t grass = Mottled(0x2C6220, 0x558E30, x, z, 14.0f, 11u, 0.22f);
    const float clumps = FractalNoise(x / 4.0f, z / 4.0f, 23u, 2);
    return clumps > 0.7f ? BlendColour(grass, 0x7A8A38, 0.35f) : grass;
}

std::uint32_t WheatColour(float x, float z) {
    const std::uint32_t ears = Mottled(0x9C8C40, 0xC8B460, x, z, 18.0f, 31u, 0.18f);
    // The drill rows, a row every 4 units, the ears leaning and thinning between them.
    const float row = std::fmod(std::fabs(z), 4.0f) / 4.0f;
    return ShadeColour(ears, 0.9f + 0.1f * std::cos(row * 6.2831853f));
}

std::uint32_t PloughedColour(float x, float z) {
    const std::uint32_t earth = Mottled(0x584834, 0x7A6A4E, x, z, 16.0f, 41u, 0.2f);
    // Furrows 4 units apart, their ridges catching the light, wandering a little along their length.
    const float wander = 0.8f * (ValueNoise(z / 20.0f, 0.0f, 43u) - 0.5f);
    const float phase = std::fmod(std::fabs(x + wander), 4.0f) / 4.0f;
    const float ridge = 0.8f + 0.3f * (0.5f + 0.5f * std::cos(phase * 6.2831853f));
    return ShadeColour(earth, ridge);
}

std::uint32_t YardColour(float x, float z) {
    const std::uint32_t earth = Mottled(0x6A5A44, 0x9A8A6C, x, z, 6.0f, 51u, 0.3f);
    // Grass creeping in where nobody treads.
    const float tufts = FractalNoise(x / 5.0f, z / 5.0f, 53u, 2);
    return tufts > 0.62f ? BlendColour(earth, 0x58803A, 0.7f) : earth;
}

std::uint32_t BankColour(float x, float z) {
    return Mottled(0x3E3424, 0x645238, x, z, 5.0f, 61u, 0.28f);
}

std::uint32_t StreamBedColour(float x, float z) {
    return Mottled(0x24343A, 0x3C5258, x, z, 8.0f, 71u, 0.15f);
}

} // namespace

std::uint32_t GroundColour(GroundKind kind, float x, float z) {
    switch (kind) {
        case GroundKind::Meadow:
            return MeadowColour(x, z);
        case GroundKind::Pasture:
            return Mottled(0x30561E, 0x4A7028, x, z, 10.0f, 17u, 0.25f);
        case GroundKind::Wheat:
            return WheatColour(x, z);
        case GroundKind::Ploughed:
            return PloughedColour(x, z);
        case GroundKind::Yard:
            return YardColour(x, z);
        case GroundKind::Bank:
            return BankColour(x, z);
        case GroundKind::Water:
            return StreamBedColour(x, z);
    }
    return MeadowColour(x, z);
}

std::uint32_t RoadColour(float along, float across, float halfWidth, std::uint32_t outside) {
    const float side = std::fabs(across) / halfWidth;
    // The road's own edge wanders a little, so that it reads as a worn track rather than a ruled one.
    const float edge = 0.85f + 0.12f * ValueNoise(along / 7.0f, across > 0 ? 1.0f : 5.0f, 81u);
    if (side > edge) {
        const float worn = std::clamp((1.15f - side) / (1.15f - edge), 0.0f, 1.0f);
        return BlendColour(outside, 0x7A6A48, 0.55f * worn);
    }
    std::uint32_t dirt = Mottled(0x8A7852, 0xAE9C74, along, across, 6.0f, 83u, 0.2f);
    // Ruts where the wheels run, a third of the way out either side, and grass along the crown between them.
    const float rut = std::fabs(side - 0.45f);
    if (rut < 0.1f) {
        dirt = ShadeColour(dirt, 0.7f + 1.5f * rut);
    } else if (side < 0.18f && FractalNoise(along / 3.0f, across, 85u, 2) > 0.45f) {
        dirt = BlendColour(dirt, 0x5E7E36, 0.6f);
    }
    return dirt;
}

std::uint32_t CraterColour(float distance, float radius, std::uint32_t outside) {
    const float r = distance / radius;
    if (r >= 1.6f) {
        return outside;
    }
    if (r >= 1.0f) {
        // The thrown earth, thinning out into the ground about it.
        return BlendColour(0x5A4630, outside, (r - 1.0f) / 0.6f);
    }
    // The pit: scorched near black at the bottom, raw earth up its sides.
    return BlendColour(0x221C16, 0x6A5238, r * r);
}

std::uint32_t FieldColour(FieldPlan plan, float x, float z) {
    constexpr float kEdgeWidth = 3.0f;
    const GroundKind kind = plan(x, z);
    // How far the nearest other field lies, looked for a unit at a time along the four axes.
    float edge = kEdgeWidth;
    for (float step = 1.0f; step < kEdgeWidth && edge >= kEdgeWidth; step += 1.0f) {
        if (plan(x + step, z) != kind || plan(x - step, z) != kind || plan(x, z + step) != kind ||
            plan(x, z - step) != kind) {
            edge = step - 1.0f;
        }
    }
    const std::uint32_t ground = GroundColour(kind, x, z);
    if (edge >= kEdgeWidth) {
        return ground;
    }
    return BlendColour(GroundColour(GroundKind::Pasture, x, z), ground, 0.6f * edge / kEdgeWidth);
}

Picture GroundDetailPicture(std::int32_t side) {
    Picture picture(side, side);
    constexpr std::int32_t kCells = 16;
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const float grain = FractalNoise(static_cast<float>(x) * kCells / static_cast<float>(side),
                                             static_cast<float>(y) * kCells / static_cast<float>(side), 97u, 2, kCells);
            const auto grey = static_cast<std::uint32_t>(std::lround(128.0f + 40.0f * (grain - 0.5f)));
            picture.Set(x, y, grey << 16 | grey << 8 | grey);
        }
    }
    return picture;
}

} // namespace datakit
