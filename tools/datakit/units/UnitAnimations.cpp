#include "tools/datakit/units/UnitAnimations.h"

#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <array>
#include <cstdio>

namespace datakit {
namespace {

constexpr int kColumns = 10;
// Non-firing animations name a fire frame no animation reaches.
constexpr std::int32_t kNeverFires = 999;
constexpr std::int32_t kNoFollowOn = -1;
constexpr std::int32_t kBackToRest = 1;
// Record model values: 0 no weapon model of its own, 1 a firing weapon (its flash and its shot at the fire frame).
constexpr std::int32_t kFiringModel = 1;
constexpr std::int32_t kPlayForward = 1;
constexpr std::array<std::int32_t, 2> kBlocks{0, 500};

enum class Kind { Rest, Gait, Once, Fire };

struct Offset {
    std::int32_t offset;
    Kind kind;
    float groundSpeed;
};

// The offsets the battle's actions ask of infantry in any posture.
std::vector<Offset> Offsets() {
    std::vector<Offset> offsets = {
        {1, Kind::Rest, 0.0f},   {2, Kind::Gait, 0.962f}, {3, Kind::Once, 0.0f},    {4, Kind::Once, 0.0f},
        {5, Kind::Once, 0.0f},   {6, Kind::Once, 0.0f},   {8, Kind::Fire, 0.0f},    {9, Kind::Once, 0.0f},
        {10, Kind::Fire, 0.0f},  {11, Kind::Once, 0.0f},  {12, Kind::Once, 0.0f},   {13, Kind::Once, 0.0f},
        {14, Kind::Rest, 0.0f},  {15, Kind::Gait, 3.0f},  {17, Kind::Rest, 0.0f},   {18, Kind::Rest, 0.0f},
        {19, Kind::Gait, 1.5f},  {20, Kind::Once, 0.0f},  {21, Kind::Once, 0.0f},   {22, Kind::Rest, 0.0f},
        {23, Kind::Once, 0.0f},  {24, Kind::Rest, 0.0f},  {25, Kind::Gait, 0.203f}, {26, Kind::Once, 0.0f},
        {27, Kind::Once, 0.0f},  {28, Kind::Fire, 0.0f},  {29, Kind::Once, 0.0f},   {30, Kind::Once, 0.0f},
        {31, Kind::Once, 0.0f},  {32, Kind::Fire, 0.0f},  {33, Kind::Once, 0.0f},   {35, Kind::Once, 0.0f},
        {39, Kind::Once, 0.0f},  {40, Kind::Once, 0.0f},  {41, Kind::Rest, 0.0f},   {42, Kind::Once, 0.0f},
        {43, Kind::Once, 0.0f},  {44, Kind::Fire, 0.0f},  {45, Kind::Once, 0.0f},   {46, Kind::Once, 0.0f},
        {47, Kind::Once, 0.0f},  {48, Kind::Fire, 0.0f},  {50, Kind::Once, 0.0f},   {51, Kind::Once, 0.0f},
        {60, Kind::Once, 0.0f},  {61, Kind::Rest, 0.0f},  {63, Kind::Once, 0.0f},   {64, Kind::Rest, 0.0f},
        {100, Kind::Rest, 0.0f}, {103, Kind::Rest, 0.0f}, {106, Kind::Rest, 0.0f},
    };
    // Wounds: crouching, standing and prone, ten of each.
    for (std::int32_t wound = 67; wound <= 96; ++wound) {
        offsets.push_back({wound, Kind::Once, 0.0f});
    }
    // Idle variants, then the marches, runs and crawls that vary the gaits.
    for (std::int32_t rest = 124; rest <= 137; ++rest) {
        offsets.push_back({rest, Kind::Rest, 0.0f});
    }
    constexpr std::array<float, 6> kVariantSpeeds{0.962f, 0.962f, 3.0f, 3.0f, 0.203f, 0.203f};
    for (std::size_t k = 0; k < kVariantSpeeds.size(); ++k) {
        offsets.push_back({138 + static_cast<std::int32_t>(k), Kind::Gait, kVariantSpeeds[k]});
    }
    return offsets;
}

// The offsets a vehicle or gun asks for: rest, move, turns, aim, fire and its end, death, immobilised (whose
// record its fire plays while immobilised) and destroyed.
std::vector<Offset> VehicleOffsets() {
    return {{1, Kind::Rest, 0.0f},  {2, Kind::Gait, 0.0f},  {4, Kind::Once, 0.0f},  {5, Kind::Once, 0.0f},
            {9, Kind::Once, 0.0f},  {10, Kind::Fire, 0.0f}, {11, Kind::Once, 0.0f}, {12, Kind::Once, 0.0f},
            {13, Kind::Rest, 0.0f}, {28, Kind::Fire, 0.0f}, {29, Kind::Rest, 0.0f}};
}

// A row of the animation database for the animation at `offset` past `base`; a firing animation carries
// `firingModel`.
DataRow AnimationRow(std::int32_t base, const Offset& offset, std::int32_t firingModel) {
    const bool fires = offset.kind == Kind::Fire;
    const bool loops = offset.kind == Kind::Rest || offset.kind == Kind::Gait;
    DataRow row(kColumns);
    row.Set(0, base + offset.offset)
        .Set(1, fires ? kKitFireFrame : kNeverFires)
        .Set(2, fires ? kKitFireWindow : 0)
        .Set(3, std::to_string(offset.groundSpeed))
        .Set(4, loops ? 1 : 0)
        .Set(5, loops ? kNoFollowOn : base + kBackToRest)
        .SetRun(6, {kKitFrames, fires ? firingModel : 0, kPlayForward, 0});
    return row;
}

std::string ThreeDigits(std::int32_t number) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), number < 100 ? "%03d" : "%d", number);
    return text.data();
}

// Rests and one-off movements breathe; gaits walk; a firing animation holds the aim for a second.
std::string AnimationBytes(Kind kind) {
    switch (kind) {
        case Kind::Gait:
            return AnimationChunk(PlayOrderedAnimation(SoldierWalk(), kSoldierWalkDuration));
        case Kind::Fire: {
            std::vector<NodeTrack> tracks = SoldierIdle();
            for (NodeTrack& track : tracks) {
                for (AnimationKey& key : track) {
                    key.time *= kKitFireDuration / kSoldierIdleDuration;
                }
            }
            return AnimationChunk(PlayOrderedAnimation(tracks, kKitFireDuration));
        }
        default:
            return AnimationChunk(PlayOrderedAnimation(SoldierIdle(), kSoldierIdleDuration));
    }
}

} // namespace

std::vector<UnitAnimationSample> UnitAnimationFiles() {
    std::vector<UnitAnimationSample> files;
    for (const std::int32_t block : kBlocks) {
        const std::string folder = block == 0 ? "models/rifle/" : "models/sub/";
        for (const Offset& offset : Offsets()) {
            files.push_back({folder + ThreeDigits(block + offset.offset) + ".anm", AnimationBytes(offset.kind)});
        }
    }
    files.push_back({"models/22001.anm", AnimationBytes(Kind::Rest)});
    files.push_back({"models/22002.anm", AnimationBytes(Kind::Rest)});
    return files;
}

std::vector<DataRow> UnitAnimationRows() {
    std::vector<DataRow> rows;
    for (const std::int32_t block : kBlocks) {
        for (const Offset& offset : Offsets()) {
            rows.push_back(AnimationRow(block, offset, kFiringModel));
        }
    }
    return rows;
}

std::vector<DataRow> VehicleAnimationRows(std::int32_t modelNumber) {
    std::vector<DataRow> rows;
    for (const Offset& offset : VehicleOffsets()) {
        rows.push_back(AnimationRow(modelNumber - 1, offset, 0));
    }
    return rows;
}

} // namespace datakit
