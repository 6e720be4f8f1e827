#include "tools/datakit/world/MuzzleFlashPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

constexpr float kFlashSide = static_cast<float>(kMuzzleFlashPictureSide);
constexpr std::uint32_t kSmallFlashColour = 0xFFE040;
constexpr std::uint32_t kLargeFlashColour = 0xFF8020;
constexpr std::uint32_t kFrontFlashColour = 0xFFF0A0;
constexpr float kRays = 6.0f;

// A point of a flash: the share of its colour that shows, and how near white-hot it is.
struct FlashGlow {
    float light;
    float heat;
};

// A tongue of fire from the muzzle at the top row (`along` 0) to its tip at `reach`: it swells over the first rows,
// is widest a fifth of the way out and tapers to its tip, its core white-hot near the muzzle.
FlashGlow Tongue(float across, float along, float reach) {
    const float out = along / reach;
    if (out >= 1.0f) {
        return {0.0f, 0.0f};
    }
    const float swell = SmoothStep((along * kFlashSide - 0.5f) / 3.0f);
    const float width = 0.2f * kFlashSide * (out < 0.2f ? 0.5f + 2.5f * out : (1.0f - out) / 0.8f) + 0.5f;
    const float body = Bell(across, 0.5f * width) * swell * std::pow(1.0f - out, 0.7f);
    return {std::min(1.0f, 1.2f * body), Bell(across, 0.25f * width) * (1.0f - out)};
}

// A star about the picture's middle: a white core, six rays and a soft glow, all gone before the picture's edge.
FlashGlow Star(float x, float y) {
    const float r = std::sqrt(x * x + y * y) / (0.5f * kFlashSide);
    const float ray = std::pow(0.5f + 0.5f * std::cos(kRays * std::atan2(y, x)), 6.0f);
    const float fade = std::pow(std::max(0.0f, 1.0f - r / 0.9f), 1.5f);
    const float core = Bell(r, 0.1f);
    return {std::min(1.0f, core + (0.7f * ray + 0.2f) * fade), core};
}

LitPoint Lit(const FlashGlow& glow, std::uint32_t colour) {
    const float heat = std::clamp(glow.heat, 0.0f, 1.0f);
    return {glow.light, BlendColour(colour, kWhiteHot, heat * heat)};
}

MaskedPicture TonguePicture(const char* name, const char* maskName, std::uint32_t colour, float reach) {
    return PaintLight(name, maskName, kMuzzleFlashPictureSide, [colour, reach](float x, float y) {
        return Lit(Tongue(std::fabs(x - 0.5f * kFlashSide), y / kFlashSide, reach), colour);
    });
}

} // namespace

std::vector<MaskedPicture> MuzzleFlashPictures() {
    return {TonguePicture("qn_us_muzzleflashsmall_qz", "qn_us_muzzleflashsmall_qzmask", kSmallFlashColour, 0.6f),
            TonguePicture("qn_us_muzzleflash_qz", "qn_us_muzzleflash_qzmask", kLargeFlashColour, 0.95f),
            PaintLight("qn_us_muzzleflashfront_qz", "qn_us_muzzleflashfront_qzmask", kMuzzleFlashPictureSide,
                       [](float x, float y) {
                           return Lit(Star(x - 0.5f * kFlashSide, y - 0.5f * kFlashSide), kFrontFlashColour);
                       })};
}

} // namespace datakit
