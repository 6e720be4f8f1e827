#include "tools/datakit/world/TracerPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

constexpr float kStreakSide = static_cast<float>(kTracerPictureSide);
constexpr std::uint32_t kFlameEdge = 0xC83000;
constexpr std::uint32_t kFlameCore = 0xFFF0B0;
constexpr std::uint32_t kFlameSeed = 0x7A3C;
// Where along the rocket's trail its motor burns.
constexpr float kMotor = 0.88f;

// What the streak's rows show, from the top: a bullet's head, then its tail towards the muzzle; the rocket's trail
// from the muzzle, then its motor; the flame's jet from its root out.
enum class Streak { Bullet, Rocket, Flame };

struct TracerLook {
    const char* name;
    const char* maskName;
    Streak streak;
    std::uint32_t colour;
    // The hot core's spread across the streak, in pixels from its axis (a standard deviation).
    float spread;
    // The share of the colour that shows where the streak is brightest.
    float light;
};

constexpr TracerLook kLooks[] = {
    {"Tracer0_pistol", "Tracer0Mask_pistol", Streak::Bullet, 0xFFC060, 1.6f, 0.5f},
    {"Tracer0_rifle", "Tracer0Mask_rifle", Streak::Bullet, 0xFFB040, 1.8f, 0.55f},
    {"Tracer0_sub", "Tracer0Mask_sub", Streak::Bullet, 0xFFB848, 2.0f, 0.6f},
    {"Tracer0", "Tracer0Mask", Streak::Bullet, 0xFFA830, 2.2f, 0.65f},
    {"Tracer0_light_mg", "Tracer0Mask_light_mg", Streak::Bullet, 0xFFA028, 2.4f, 0.7f},
    {"Tracer0_mg", "Tracer0Mask_mg", Streak::Bullet, 0xFF9820, 2.7f, 0.8f},
    {"Tracer0_Tank", "Tracer0Mask_tank", Streak::Bullet, 0xFFD860, 4.0f, 1.0f},
    {"Tracer0_AT", "Tracer0Mask_AT", Streak::Rocket, 0xFF6828, 2.6f, 0.9f},
    {"Tracer0_flame", "Tracer0Mask_flame", Streak::Flame, 0xFF7400, 7.0f, 1.0f},
};

// A point of a streak: the share of its colour that shows, and how near white-hot it is.
struct StreakGlow {
    float light;
    float heat;
};

// The light dies away well inside the picture's sides, however broad the streak.
float SideFade(float across) {
    return 1.0f - SmoothStep((across - 0.3f * kStreakSide) / (0.15f * kStreakSide));
}

// Rises from nothing at an end row of the picture over `pixels` rows; `share` is the picture's height from that end.
float FromEndRow(float share, float pixels) {
    return SmoothStep((share * kStreakSide - 0.5f) / pixels);
}

// A thin core with a faint halo, its head rounded in the first rows and its tail fading to nothing at the last.
StreakGlow Bullet(const TracerLook& look, float across, float along) {
    const float core = Bell(across, look.spread);
    const float halo = 0.25f * Bell(across, 3.0f * look.spread);
    const float length = FromEndRow(along, 2.5f) * std::pow(1.0f - along, 1.5f);
    return {look.light * std::min(1.0f, core + halo) * length, core * length};
}

// The exhaust widening behind the motor back to the muzzle, where it has faded away; a little glow ahead of it.
StreakGlow Rocket(const TracerLook& look, float across, float along) {
    const float motor = Bell((along - kMotor) * kStreakSide, 2.5f) * Bell(across, look.spread);
    const float ahead = along > kMotor ? Bell((along - kMotor) * kStreakSide, 2.5f) : 1.0f;
    const float widening = look.spread * (1.0f + 1.5f * (1.0f - along));
    const float trail = 0.55f * Bell(across, widening) * std::pow(std::min(along / kMotor, 1.0f), 1.5f) * ahead;
    return {look.light * std::min(1.0f, motor + trail), motor + 0.3f * trail};
}

// A jet widening from its root, its edges ragged and flickering, dying away at its far end.
StreakGlow Flame(const TracerLook& look, float across, float along) {
    const float ragged = 0.75f + 0.5f * ValueNoise(along * 10.0f, 0.0f, kFlameSeed);
    const float width = look.spread * (0.4f + 1.2f * along) * ragged;
    const float flicker = 0.7f + 0.3f * ValueNoise(across * 0.3f, along * 8.0f, kFlameSeed + 1);
    const float length = FromEndRow(along, 4.0f) * FromEndRow(1.0f - along, 10.0f) * std::sqrt(1.0f - along);
    const float body = Bell(across, width) * flicker * length;
    return {look.light * std::min(1.0f, body), Bell(across, 0.4f * width) * (1.0f - along)};
}

StreakGlow GlowAt(const TracerLook& look, float across, float along) {
    switch (look.streak) {
        case Streak::Rocket:
            return Rocket(look, across, along);
        case Streak::Flame:
            return Flame(look, across, along);
        case Streak::Bullet:
            break;
    }
    return Bullet(look, across, along);
}

std::uint32_t ColourOf(const TracerLook& look, const StreakGlow& glow) {
    const float heat = std::clamp(glow.heat, 0.0f, 1.0f);
    if (look.streak == Streak::Flame) {
        const std::uint32_t flame = BlendColour(kFlameEdge, look.colour, std::min(1.0f, 1.5f * glow.light));
        return BlendColour(flame, kFlameCore, heat * heat);
    }
    return BlendColour(look.colour, kWhiteHot, heat * heat);
}

} // namespace

std::vector<MaskedPicture> TracerPictures() {
    std::vector<MaskedPicture> pictures;
    for (const TracerLook& look : kLooks) {
        pictures.push_back(PaintLight(look.name, look.maskName, kTracerPictureSide, [&look](float x, float y) {
            const float across = std::fabs(x - 0.5f * kStreakSide);
            const StreakGlow glow = GlowAt(look, across, y / kStreakSide);
            return LitPoint{glow.light * SideFade(across), ColourOf(look, glow)};
        }));
    }
    return pictures;
}

} // namespace datakit
