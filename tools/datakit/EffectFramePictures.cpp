#include "tools/datakit/EffectFramePictures.h"

#include "tools/datakit/BmpWriter.h"
#include "tools/datakit/PictureShading.h"
#include "tools/datakit/ProceduralNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace datakit {
namespace {

constexpr std::uint32_t kOpaque = 0xFFFFFF;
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
enum class Sprite { Fireball, Smoke, Dirt, Flame };

float SpriteOffset(std::int32_t pixel) {
    return (static_cast<float>(pixel) + 0.5f) / static_cast<float>(kEffectFrameSide) * 2.0f - 1.0f;
}

// The sprite's colour at a pixel of a frame (`age` from 0 at the first frame to 1 at the last), about its tone.
std::uint32_t SpriteColour(Sprite sprite, std::uint32_t tone, std::int32_t x, std::int32_t y, float age,
                           std::uint32_t seed) {
    const float dx = SpriteOffset(x);
    const float dy = SpriteOffset(y);
    const float r = std::sqrt(dx * dx + dy * dy);
    const float billow = FractalNoise(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f + age * 3.0f, seed, 2);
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
        case Sprite::Dirt: {
            // Clods of earth in a haze of dust.
            const bool clod = LatticeValue(x / 2, y / 2, seed + 1u) > 0.7f;
            return clod ? ShadeColour(tone, 0.6f) : BlendColour(tone, 0xA89880, 0.5f * billow);
        }
        case Sprite::Flame: {
            // Yellow at the flame's root, the tone above, darker at its tips.
            const float rise = (dy + 1.0f) / 2.0f;
            return BlendColour(BlendColour(0xC02010, tone, 0.4f + 0.6f * rise), 0xFFF080,
                               std::clamp(rise * rise - 0.3f * billow, 0.0f, 1.0f));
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

// Opaque inside a billowing disc about the middle whose radius grows from `from` to the picture's edge over the
// frames; a flame's narrows toward its tip.
std::string SpriteMask(Sprite sprite, std::int32_t frame, std::int32_t frames, float from) {
    const float half = static_cast<float>(kEffectFrameSide) / 2.0f;
    const float radius = from + (half - from) * static_cast<float>(frame) / static_cast<float>(frames - 1);
    Picture mask(kEffectFrameSide, kEffectFrameSide, kClear);
    for (std::int32_t y = 0; y < kEffectFrameSide; ++y) {
        for (std::int32_t x = 0; x < kEffectFrameSide; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            const float edge = 0.8f + 0.35f * ValueNoise(std::atan2(dy, dx) * 2.0f, static_cast<float>(frame), 91u);
            const float narrowing = sprite == Sprite::Flame ? 0.45f + 0.55f * (y + 0.5f) / kEffectFrameSide : 1.0f;
            if (dx * dx / (narrowing * narrowing) + dy * dy <= radius * radius * edge * edge) {
                mask.Set(x, y, kOpaque);
            }
        }
    }
    return BmpWriter(mask).Bits(1).Bytes();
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
    AddMasks(files, "dirtkick/dirt_a_00", Sprite::Dirt, 15, 3.0f);
    for (std::int32_t kind = 0; kind < kExplosionKinds; ++kind) {
        const ExplosionFolder& folder = kExplosionFolders[kind];
        for (std::int32_t sequence = 0; sequence < 2; ++sequence) {
            const std::string stem = folder.flash + std::to_string(sequence + 1) + "_00";
            AddSequence(files, stem, Sprite::Fireball, kFlashFrames, kExplosionColours[kind].flash[sequence]);
            AddMasks(files, stem, Sprite::Fireball, kFlashFrames, 4.0f);
        }
        AddSequence(files, std::string(folder.puff) + "00", Sprite::Smoke, kPuffFrames, kExplosionColours[kind].puff);
        AddMasks(files, std::string(folder.puff) + "00", Sprite::Smoke, kPuffFrames, 5.0f);
    }
    AddSequence(files, "qn_us_brownsmoke_qz00", Sprite::Smoke, 8, kBrownSmokeColour);
    AddSequence(files, "qn_us_whitesmoke_qz00", Sprite::Smoke, 16, kWhiteSmokeColour);
    AddMasks(files, "qn_us_greysmokenew_qz00", Sprite::Smoke, 16, 5.0f);
    AddSequence(files, "fire_wy00", Sprite::Flame, 16, kFlameColour);
    AddMasks(files, "fire_wy00", Sprite::Flame, 16, 4.0f);
    return files;
}

} // namespace datakit
