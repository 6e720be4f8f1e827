#include "tools/datakit/EffectFramePictures.h"

#include "tools/datakit/BmpWriter.h"
#include "tools/datakit/TestPictures.h"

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

// The frame number in the top rows, the rest plain colour.
std::string FramePicture(std::int32_t frame, std::uint32_t colour) {
    Picture picture(kEffectFrameSide, kEffectFrameSide, colour);
    picture.Label(2, 1, TwoDigits(frame), ContrastingInk(colour));
    return BmpWriter(picture).Bytes();
}

// Opaque inside a disc about the middle whose radius grows from `from` to the picture's edge over the frames.
std::string DiscMask(std::int32_t frame, std::int32_t frames, float from) {
    const float half = static_cast<float>(kEffectFrameSide) / 2.0f;
    const float radius = from + (half - from) * static_cast<float>(frame) / static_cast<float>(frames - 1);
    Picture mask(kEffectFrameSide, kEffectFrameSide, kClear);
    for (std::int32_t y = 0; y < kEffectFrameSide; ++y) {
        for (std::int32_t x = 0; x < kEffectFrameSide; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            if (dx * dx + dy * dy <= radius * radius) {
                mask.Set(x, y, kOpaque);
            }
        }
    }
    return BmpWriter(mask).Bits(1).Bytes();
}

void AddSequence(std::vector<TextureFile>& files, const std::string& stem, std::int32_t frames, std::uint32_t colour) {
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        files.push_back({"effects/" + stem + TwoDigits(frame) + ".bmp", FramePicture(frame, colour)});
    }
}

void AddMasks(std::vector<TextureFile>& files, const std::string& stem, std::int32_t frames, float from) {
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        files.push_back({"effects/" + stem + TwoDigits(frame) + "mask.bmp", DiscMask(frame, frames, from)});
    }
}

} // namespace

std::vector<TextureFile> EffectFrameFiles() {
    std::vector<TextureFile> files;
    AddSequence(files, "dirtkick/dirt_a_00", 15, kDirtColour);
    AddMasks(files, "dirtkick/dirt_a_00", 15, 3.0f);
    for (std::int32_t kind = 0; kind < kExplosionKinds; ++kind) {
        const ExplosionFolder& folder = kExplosionFolders[kind];
        for (std::int32_t sequence = 0; sequence < 2; ++sequence) {
            const std::string stem = folder.flash + std::to_string(sequence + 1) + "_00";
            AddSequence(files, stem, kFlashFrames, kExplosionColours[kind].flash[sequence]);
            AddMasks(files, stem, kFlashFrames, 4.0f);
        }
        AddSequence(files, std::string(folder.puff) + "00", kPuffFrames, kExplosionColours[kind].puff);
        AddMasks(files, std::string(folder.puff) + "00", kPuffFrames, 5.0f);
    }
    AddSequence(files, "qn_us_brownsmoke_qz00", 8, kBrownSmokeColour);
    AddSequence(files, "qn_us_whitesmoke_qz00", 16, kWhiteSmokeColour);
    AddMasks(files, "qn_us_greysmokenew_qz00", 16, 5.0f);
    AddSequence(files, "fire_wy00", 16, kFlameColour);
    AddMasks(files, "fire_wy00", 16, 4.0f);
    return files;
}

} // namespace datakit
