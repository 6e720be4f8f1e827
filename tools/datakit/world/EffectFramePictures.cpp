#include "tools/datakit/world/EffectFramePictures.h"

#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace datakit {
namespace {

constexpr std::uint32_t kClear = 0x000000;
constexpr std::int32_t kExplosionKinds = 4;
constexpr std::int32_t kFlashFrames = 45;
constexpr std::int32_t kPuffFrames = 16;

struct ExplosionFolder {
    const char* flash; // followed by the sequence digit 1 or 2
    const char* puff;
};

// The smoke kind draws its own pictures in its own folder, though named like the high-explosive ones.
constexpr ExplosionFolder kExplosionFolders[kExplosionKinds] = {{"ap_exp/exp_ap", "ap_exp/smk_ap1_"},
                                                                {"he_exp/exp_he", "he_exp/smk_he1_"},
                                                                {"fire_exp/exp_fe", "fire_exp/smk_fe2_"},
                                                                {"sm_exp/exp_he", "sm_exp/smk_he1_"}};

std::string TwoDigits(std::int32_t frame) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", frame % 100);
    return digits;
}

// What a sequence shows, which sets how its colours run from the middle out and how they change over its frames.
// The explosions' and the kick-ups' sprites stand on their point, upright. The smoke emitter's (rising smoke,
// flames) are centred on the point they rise from, on the ground, and show the picture's last rows on top.
enum class Sprite { Fireball, Smoke, RisingSmoke, Dirt, Flame };

// The share of the picture's height from its middle row toward its last, 0 above the middle: how far up a rising
// sprite a pixel is.
float RisenShare(std::int32_t y) {
    const float half = static_cast<float>(kEffectFrameSide) / 2.0f;
    return std::clamp((static_cast<float>(y) + 0.5f - half) / half, 0.0f, 1.0f);
}

float SpriteOffset(std::int32_t pixel) {
    return (static_cast<float>(pixel) + 0.5f) / static_cast<float>(kEffectFrameSide) * 2.0f - 1.0f;
}

// The sprite's colour at a pixel of a frame (`age` from 0 at the first frame to 1 at the last), about its tone.
std::uint32_t SpriteColour(Sprite sprite, std::uint32_t tone, std::int32_t x, std::int32_t y, float age,
                           std::uint32_t seed) {
    const float dx = SpriteOffset(x);
    const float dy = SpriteOffset(y);
    const float r = std::sqrt(dx * dx + dy * dy);
    // Four noise cells across the picture, whatever its size.
    const float billow = FractalNoise((dx + 1.0f) * 2.0f, (dy + 1.0f) * 2.0f + age * 3.0f, seed, 2);
    switch (sprite) {
        case Sprite::Fireball: {
            // White-hot in the middle through the tone to soot at the edge, cooling and darkening with age.
            const float heat = std::clamp(1.0f - r + 0.4f * (billow - 0.5f) - 0.6f * age, 0.0f, 1.0f);
            const std::uint32_t hot = BlendColour(tone, 0xFFF8D0, heat * heat);
            return BlendColour(0x3A3430, hot, std::clamp(heat * 2.0f + 0.2f, 0.0f, 1.0f));
        }
        case Sprite::Smoke:
            // Billows lit from above.
            return ShadeColour(tone, 0.75f + 0.45f * billow - 0.15f * dy);
        case Sprite::RisingSmoke:
            return ShadeColour(tone, 0.75f + 0.45f * billow + 0.15f * dy);
        case Sprite::Dirt: {
            // Clods of earth in a haze of dust.
            constexpr std::int32_t kClodsAcross = 8;
            const bool clod = LatticeValue(x * kClodsAcross / kEffectFrameSide, y * kClodsAcross / kEffectFrameSide,
                                           seed + 1u) > 0.7f;
            return clod ? ShadeColour(tone, 0.6f) : BlendColour(tone, 0xA89880, 0.5f * billow);
        }
        case Sprite::Flame: {
            // Yellow at the flame's root, the tone above, darker at its tips.
            const float root = 1.0f - RisenShare(y);
            return BlendColour(BlendColour(0xC02010, tone, 0.4f + 0.6f * root), 0xFFF080,
                               std::clamp(root * root - 0.3f * billow, 0.0f, 1.0f));
        }
    }
    return tone;
}

std::string FramePicture(Sprite sprite, std::int32_t frame, std::int32_t frames, std::uint32_t tone) {
    const float age = static_cast<float>(frame) / static_cast<float>(std::max(frames - 1, 1));
    Picture picture(kEffectFrameSide, kEffectFrameSide);
    for (std::int32_t y = 0; y < kEffectFrameSide; ++y) {
        for (std::int32_t x = 0; x < kEffectFrameSide; ++x) {
            picture.Set(x, y, SpriteColour(sprite, tone, x, y, age, static_cast<std::uint32_t>(frame) * 7u + 1u));
        }
    }
    return BmpWriter(picture).Bytes();
}

// How far round its rim a sprite's billows go, in noise cells: the rim's noise wraps after them, leaving no seam.
constexpr std::int32_t kRimBillows = 6;
// The largest rim, as a share of half the picture: its edge pixels stay clear at every billow.
constexpr float kWidestRim = 0.9f;
// The core, whole to this share of the rim, beyond which the mask fades smoothly to nothing at the rim.
constexpr float kCore = 0.3f;

// How much of the sprite shows at a pixel of a frame, 0 to 1: a billowing disc about the middle, whole in its core
// and fading out toward its rim, so that a sprite shows as a soft round puff and never as its square, however large
// it is drawn. The disc grows over the frames from `from` (a share of half the picture) to the widest rim. A rising
// sprite's middle is on the ground, which would cut a straight edge across it: its disc, flattened, fills the half
// shown on top (the picture's last rows) and leaves the half below clear; a flame's is narrow, narrowing to its tip.
float SpriteCover(Sprite sprite, std::int32_t x, std::int32_t y, std::int32_t frame, std::int32_t frames, float from) {
    const float half = static_cast<float>(kEffectFrameSide) / 2.0f;
    const float grown = static_cast<float>(frame) / static_cast<float>(std::max(frames - 1, 1));
    const float dx = static_cast<float>(x) + 0.5f - half;
    const bool rising = sprite == Sprite::RisingSmoke || sprite == Sprite::Flame;
    const float dy = (static_cast<float>(y) + 0.5f - half - (rising ? half / 2.0f : 0.0f)) / (rising ? 0.5f : 1.0f);
    const float turn = (std::atan2(dy, dx) + std::numbers::pi_v<float>) / (2.0f * std::numbers::pi_v<float>);
    const float billow = ValueNoise(turn * kRimBillows, static_cast<float>(frame), 91u, kRimBillows);
    const float rim = half * (from + (kWidestRim - from) * grown) * (0.8f + 0.2f * billow);
    const float narrowing = sprite == Sprite::Flame ? 0.7f - 0.35f * RisenShare(y) : 1.0f;
    const float out = std::sqrt(dx * dx / (narrowing * narrowing) + dy * dy) / rim;
    const float fade = std::clamp((out - kCore) / (1.0f - kCore), 0.0f, 1.0f);
    const float cover = 1.0f - fade * fade * (3.0f - 2.0f * fade);
    if (sprite != Sprite::RisingSmoke) {
        return cover;
    }
    // Thinner and thicker billows through the smoke, twice as many down as across: the sprite is drawn tall.
    const float across = static_cast<float>(x) / half * 2.0f;
    const float down = static_cast<float>(y) / half * 4.0f + static_cast<float>(frame) * 0.3f;
    const float lumps = FractalNoise(across, down, 57u, 2);
    return cover * (0.7f + 0.3f * lumps);
}

// The mask's grey is the sprite's cover: 256 levels at most, held through an 8-bit palette.
std::string SpriteMask(Sprite sprite, std::int32_t frame, std::int32_t frames, float from) {
    Picture mask(kEffectFrameSide, kEffectFrameSide, kClear);
    for (std::int32_t y = 0; y < kEffectFrameSide; ++y) {
        for (std::int32_t x = 0; x < kEffectFrameSide; ++x) {
            const auto level =
                static_cast<std::uint32_t>(std::lround(255.0f * SpriteCover(sprite, x, y, frame, frames, from)));
            mask.Set(x, y, level * 0x010101u);
        }
    }
    return BmpWriter(mask).Bits(8).Bytes();
}

void AddSequence(std::vector<TextureFile>& files, const std::string& stem, Sprite sprite, std::int32_t frames,
                 std::uint32_t tone) {
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        files.push_back({"effects/" + stem + TwoDigits(frame) + ".bmp", FramePicture(sprite, frame, frames, tone)});
    }
}

void AddMasks(std::vector<TextureFile>& files, const std::string& stem, Sprite sprite, std::int32_t frames,
              float from) {
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        files.push_back({"effects/" + stem + TwoDigits(frame) + "mask.bmp", SpriteMask(sprite, frame, frames, from)});
    }
}

} // namespace

std::vector<TextureFile> EffectFrameFiles() {
    std::vector<TextureFile> files;
    AddSequence(files, "dirtkick/dirt_a_00", Sprite::Dirt, 15, kDirtColour);
    AddMasks(files, "dirtkick/dirt_a_00", Sprite::Dirt, 15, 0.375f);
    for (std::int32_t kind = 0; kind < kExplosionKinds; ++kind) {
        const ExplosionFolder& folder = kExplosionFolders[kind];
        for (std::int32_t sequence = 0; sequence < 2; ++sequence) {
            const std::string stem = folder.flash + std::to_string(sequence + 1) + "_00";
            AddSequence(files, stem, Sprite::Fireball, kFlashFrames, kExplosionColours[kind].flash[sequence]);
            AddMasks(files, stem, Sprite::Fireball, kFlashFrames, 0.5f);
        }
        AddSequence(files, std::string(folder.puff) + "00", Sprite::Smoke, kPuffFrames, kExplosionColours[kind].puff);
        AddMasks(files, std::string(folder.puff) + "00", Sprite::Smoke, kPuffFrames, 0.625f);
    }
    AddSequence(files, "qn_us_brownsmoke_qz00", Sprite::RisingSmoke, 8, kBrownSmokeColour);
    AddSequence(files, "qn_us_whitesmoke_qz00", Sprite::RisingSmoke, 16, kWhiteSmokeColour);
    AddMasks(files, "qn_us_greysmokenew_qz00", Sprite::RisingSmoke, 16, 0.75f);
    AddSequence(files, "fire_wy00", Sprite::Flame, 16, kFlameColour);
    AddMasks(files, "fire_wy00", Sprite::Flame, 16, 0.75f);
    return files;
}

} // namespace datakit
