/*
 * Puts a soldier's animation record back to its defaults and then draws its random looks. The
 * reset takes exactly four counted draws in a fixed order (face, bone choice, factor, variant), so
 * adding, dropping or moving one changes what the later draws receive.
 */
#include "battle/records/Soldier.h"
#include "util/RandomDraws.h"

namespace battle {
namespace {

constexpr std::array<float, 5> kBoneDefault{1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
constexpr std::uint32_t kFactorSpread = 40;
constexpr float kFactorStep = 0.01f;
constexpr float kFactorLow = 0.45f;
constexpr std::uint32_t kVariants = 6;
constexpr float kCameraDistance = 45678.0f;

} // namespace

void UnitAnimationRecord::reset_bone_records() {
    bones.fill(kBoneDefault);
}

void UnitAnimationRecord::reset(std::int32_t faceTextures) {
    *this = UnitAnimationRecord();
    posture = kNone;
    previous_posture = kNone;
    animation_offset = kNone;
    reset_bone_records();
    const std::uint32_t faceDraw = QN_Util::CountedEngineRand();
    // Without face textures every soldier shows face 0; the draw is still taken.
    face_number = faceTextures > 0 ? static_cast<std::int32_t>(faceDraw % static_cast<std::uint32_t>(faceTextures)) : 0;
    bone_choice = static_cast<std::int32_t>(QN_Util::CountedEngineRand() % kBoneRecords);
    // The remainder is 0 to 39, so the factor runs from 0.45 to 0.84 in steps of 0.01; a draw of
    // 57 leaves 17 and gives 0.62.
    factor = static_cast<float>(QN_Util::CountedEngineRand() % kFactorSpread) * kFactorStep + kFactorLow;
    variant = static_cast<std::int32_t>(QN_Util::CountedEngineRand() % kVariants);
    camera_distance = kCameraDistance;
}

} // namespace battle
