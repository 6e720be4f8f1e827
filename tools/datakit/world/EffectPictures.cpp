#include "tools/datakit/world/EffectPictures.h"

#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/painting/PictureShading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace datakit {
namespace {

constexpr std::int32_t kSide = 32;
constexpr std::uint32_t kOpaque = 0xFFFFFF;
constexpr std::uint32_t kClear = 0x000000;

struct Masked {
    const char* name;
    const char* mask;
    std::uint32_t colour;
};

// Each tracer picture once, though several kinds share one.
constexpr Masked kTracers[] = {
    {"Tracer0", "Tracer0Mask", kTracerColour},
    {"Tracer0_rifle", "Tracer0Mask_rifle", kTracerColour},
    {"Tracer0_sub", "Tracer0Mask_sub", 0xFFC040},
    {"Tracer0_AT", "Tracer0Mask_AT", 0xFF4020},
    {"Tracer0_flame", "Tracer0Mask_flame", 0xFF8000},
    {"Tracer0_mg", "Tracer0Mask_mg", 0xFFB030},
    {"Tracer0_Tank", "Tracer0Mask_tank", 0xFF6030},
    {"Tracer0_pistol", "Tracer0Mask_pistol", 0xFFD060},
    {"Tracer0_light_mg", "Tracer0Mask_light_mg", 0xFFB040},
};

constexpr Masked kFlashes[] = {
    {"qn_us_muzzleflashsmall_qz", "qn_us_muzzleflashsmall_qzmask", kSmallFlashColour},
    {"qn_us_muzzleflash_qz", "qn_us_muzzleflash_qzmask", kLargeFlashColour},
    {"qn_us_muzzleflashfront_qz", "qn_us_muzzleflashfront_qzmask", kFrontFlashColour},
};

// The data set's names are lower case; the game asks for them in any case.
std::string Lower(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The pixel's middle from -1 at the picture's first edge to 1 at its last.
float Centred(std::int32_t pixel) {
    return (static_cast<float>(pixel) + 0.5f) / kSide * 2.0f - 1.0f;
}

// A glowing streak or flash: white-hot where `heat` is 1, the picture's colour toward 0.
Picture Glow(const Masked& picture, float (*heat)(float across, float along)) {
    Picture glow(kSide, kSide);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            const float h = std::clamp(heat(Centred(x), Centred(y)), 0.0f, 1.0f);
            glow.Set(x, y, BlendColour(ShadeColour(picture.colour, 0.6f + 0.4f * h), 0xFFFFF0, h * h));
        }
    }
    return glow;
}

// A tracer's streak: hottest down its middle, fading toward its tail at the top.
float StreakHeat(float across, float along) {
    return (1.0f - 2.0f * std::fabs(across)) * (0.6f + 0.4f * along);
}

// A flash: a white core with rays of flame out from it.
float FlashHeat(float across, float along) {
    const float r = std::sqrt(across * across + along * along);
    const float rays = 0.5f + 0.5f * std::cos(6.0f * std::atan2(along, across));
    return 1.0f - r * (1.4f - 0.6f * rays);
}

void AddMasked(std::vector<TextureFile>& files, const Masked& picture, float (*heat)(float, float),
               std::int32_t opaqueFrom, std::int32_t opaqueTo) {
    // Opaque over those columns wherever the glow is.
    Picture mask(kSide, kSide, kClear);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = opaqueFrom; x < opaqueTo; ++x) {
            if (heat(Centred(x), Centred(y)) > 0.0f) {
                mask.Set(x, y, kOpaque);
            }
        }
    }
    files.push_back({"effects/" + Lower(picture.name) + ".bmp", Bmp24File(Glow(picture, heat))});
    files.push_back({"effects/" + Lower(picture.mask) + ".bmp", Bmp24File(mask)});
}

} // namespace

std::vector<TextureFile> EffectPictureFiles() {
    std::vector<TextureFile> files;
    for (const Masked& tracer : kTracers) {
        AddMasked(files, tracer, StreakHeat, kSide / 4, kSide * 3 / 4);
    }
    for (const Masked& flash : kFlashes) {
        AddMasked(files, flash, FlashHeat, 1, kSide - 1);
    }
    return files;
}

std::vector<TextureFile> EffectAnimationFiles() {
    const AnimationKey still{0.0f, {0, 0, 0, 1}, {0, 0, 0}};
    const AnimationKey turned{0.5f, {0, 0.7071068f, 0, 0.7071068f}, {0, 0, 0}};
    const AnimationKey back{1.0f, {0, 0, 0, 1}, {0, 0, 0}};
    const std::string sway = AnimationChunk(PlayOrderedAnimation({{still, turned, back}}, 1.0f));
    std::vector<TextureFile> files;
    for (const char* owner : {"0", "1", "2"}) {
        for (const char* set : {"0", "1"}) {
            files.push_back({std::string("models/vflags/vflag_") + owner + set + ".anm", sway});
        }
    }
    for (std::int32_t piece = 1; piece <= kDebrisAnimations; ++piece) {
        const float out = kDebrisThrow * static_cast<float>(piece);
        const AnimationKey thrown{0.0f, {0, 0, 0, 1}, {0, 0, 0}};
        const AnimationKey top{kDebrisSeconds / 2, {0.7071068f, 0, 0, 0.7071068f}, {0, kDebrisRise, out / 2}};
        const AnimationKey landed{kDebrisSeconds, {1, 0, 0, 0}, {0, 0, out}};
        files.push_back({"models/vflags/exp_debree_0" + std::to_string(piece) + ".anm",
                         AnimationChunk(PlayOrderedAnimation({{thrown, top, landed}}, kDebrisSeconds))});
    }
    return files;
}

} // namespace datakit
