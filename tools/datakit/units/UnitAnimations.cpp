#include "tools/datakit/units/UnitAnimations.h"

#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace datakit {
namespace {

constexpr int kColumns = 10;
// Non-firing animations name a fire frame no animation reaches.
constexpr std::int32_t kNeverFires = 999;
// Record model values: 0 no weapon model of its own, 1 a firing weapon (its flash and its shot at the fire frame).
constexpr std::int32_t kFiringModel = 1;
constexpr std::int32_t kPlayForward = 1;
// A vehicle's rows keep the frame count its model's animations were made with.
constexpr std::int32_t kVehicleFrames = 15;

enum class Kind { Rest, Gait, Once, Fire };

struct Offset {
    std::int32_t offset;
    Kind kind;
    float groundSpeed;
};

// The offsets a vehicle or gun asks for: rest, move, turns, aim, fire and its end, death, immobilised (whose
// record its fire plays while immobilised) and destroyed.
std::vector<Offset> VehicleOffsets() {
    return {{1, Kind::Rest, 0.0f},  {2, Kind::Gait, 0.0f},  {4, Kind::Once, 0.0f},  {5, Kind::Once, 0.0f},
            {9, Kind::Once, 0.0f},  {10, Kind::Fire, 0.0f}, {11, Kind::Once, 0.0f}, {12, Kind::Once, 0.0f},
            {13, Kind::Rest, 0.0f}, {28, Kind::Fire, 0.0f}, {29, Kind::Rest, 0.0f}};
}

DataRow Row(std::int32_t number, bool fires, float groundSpeed, bool loops, std::int32_t followOn, std::int32_t frames,
            std::int32_t model) {
    DataRow row(kColumns);
    row.Set(0, number)
        .Set(1, fires ? kKitFireFrame : kNeverFires)
        .Set(2, fires ? kKitFireWindow : 0)
        .Set(3, std::to_string(groundSpeed))
        .Set(4, loops ? 1 : 0)
        .Set(5, followOn)
        .SetRun(6, {frames, model, kPlayForward, 0});
    return row;
}

std::string ThreeDigits(std::int32_t number) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), number < 100 ? "%03d" : "%d", number);
    return text.data();
}

std::string ClipBytes(const Clip& clip) {
    return AnimationChunk(PlayOrderedAnimation(clip.tracks, clip.Duration()));
}

// The fallbacks breathe as the old idle did.
std::string IdleBytes() {
    return AnimationChunk(PlayOrderedAnimation(SoldierIdle(), kSoldierIdleDuration));
}

constexpr std::int32_t kSetBlock = 500;

// A soldier animation of a model set: its file and its row in the animation database, which takes the clip's frame
// count.
struct BuiltAnimation {
    UnitAnimationSample file;
    DataRow row;
};

// Every model set's animations, each clip built once for both its file and its row.
const std::vector<BuiltAnimation>& BuiltSoldierAnimations() {
    static const std::vector<BuiltAnimation> built = [] {
        std::vector<BuiltAnimation> animations;
        for (const KitModelSet& set : KitModelSets()) {
            const WeaponHold& hold = HoldOf(set.weapon);
            for (const SoldierAnimation& animation : SoldierAnimations()) {
                const std::int32_t number = set.set * kSetBlock + animation.offset;
                const Clip clip = animation.clip(hold);
                animations.push_back({{set.folder + ThreeDigits(number) + ".anm", ClipBytes(clip)},
                                      Row(number, animation.fires, animation.groundSpeed, animation.loops,
                                          animation.followOn, clip.frames, animation.fires ? kFiringModel : 0)});
            }
        }
        return animations;
    }();
    return built;
}

} // namespace

const std::vector<KitModelSet>& KitModelSets() {
    static const std::vector<KitModelSet> sets = {{0, "models/rifle/", WeaponKind::Rifle, 1001, 12001},
                                                  {1, "models/sub/", WeaponKind::SubmachineGun, 1002, 12002},
                                                  {4, "models/light/", WeaponKind::MachineGun, 1003, 12003},
                                                  {9, "models/mortar/", WeaponKind::Mortar, 1004, 12004}};
    return sets;
}

const KitModelSet& KitModelSetOf(WeaponKind weapon) {
    const std::vector<KitModelSet>& sets = KitModelSets();
    const auto found =
        std::find_if(sets.begin(), sets.end(), [&](const KitModelSet& set) { return set.weapon == weapon; });
    return found != sets.end() ? *found : sets.front();
}

std::vector<UnitAnimationSample> UnitAnimationFiles() {
    std::vector<UnitAnimationSample> files;
    for (const BuiltAnimation& animation : BuiltSoldierAnimations()) {
        files.push_back(animation.file);
    }
    files.push_back({"models/22001.anm", IdleBytes()});
    files.push_back({"models/22002.anm", IdleBytes()});
    return files;
}

std::vector<DataRow> UnitAnimationRows() {
    std::vector<DataRow> rows;
    for (const BuiltAnimation& animation : BuiltSoldierAnimations()) {
        rows.push_back(animation.row);
    }
    return rows;
}

std::vector<DataRow> VehicleAnimationRows(std::int32_t modelNumber) {
    std::vector<DataRow> rows;
    const std::int32_t base = modelNumber - 1;
    for (const Offset& offset : VehicleOffsets()) {
        const bool loops = offset.kind == Kind::Rest || offset.kind == Kind::Gait;
        const bool fires = offset.kind == Kind::Fire;
        rows.push_back(Row(base + offset.offset, fires, offset.groundSpeed, loops, loops ? kNoFollowOn : base + 1,
                           kVehicleFrames, 0));
    }
    return rows;
}

} // namespace datakit
