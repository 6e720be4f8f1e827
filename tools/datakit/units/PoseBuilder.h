#pragma once

#include "tools/datakit/units/SkeletonPose.h"

#include <optional>

namespace datakit {

// A pose described as a person would place a figure: where the pelvis is and how the back bends, where each foot
// and hand goes and which way the knees and elbows point, where the weapon is held and where he looks. All points
// and directions are in the model's frame (x to his left, y up, z ahead), from the ground under him.

// The ankle stands this high when the sole is on the ground.
constexpr float kAnkleHeight = 0.05f;

// Where a limb's end goes and which way its middle joint points.
struct Reach {
    Vec3 target;
    Vec3 bend;
};

// A foot: its ankle, the knee's way, the toes' direction and the sole's up.
struct FootPlace {
    Reach ankle;
    Vec3 toes{0, 0, 1};
    Vec3 up{0, 1, 0};
};

// The weapon in the hands: its grip (the right hand's place on it), where its barrel points, its top, and how far
// ahead of the grip the left hand holds it. With `fromChest` the grip is measured from the chest bone.
struct WeaponPlace {
    Vec3 grip;
    Vec3 along{0, 0, 1};
    Vec3 top{0, 1, 0};
    float support = 0.15f;
    bool fromChest = true;
    Vec3 rightElbow{-1.0f, -1.0f, 0};
    Vec3 leftElbow{0.4f, -1.0f, 0};
    // How far ahead of the grip the right hand holds it (a tube is held at its muzzle, not at its base).
    float rightAt = 0.0f;
    // A dropped weapon lies where it is placed (the rifle bone, in the right hand, only as it is turned).
    bool held = true;
};

// How a model set's weapon sits on the skeleton: on the rifle bone in the right hand, or on the heavy-weapon bone
// (on the pelvis) that both hands reach for; and its muzzle's place along it, where its flash bone goes.
struct WeaponShape {
    SoldierBone bone = SoldierBone::Rifle;
    float muzzle = 0.6f;
};

struct KeyPose {
    Vec3 pelvis{0, 1.0f, 0};
    Quat pelvisTurn;
    Quat spineTurn;
    Quat chestTurn;
    FootPlace left;
    FootPlace right;
    // Held in both hands unless a hand is given a place of its own.
    std::optional<WeaponPlace> weapon;
    std::optional<Reach> leftHand;
    std::optional<Reach> rightHand;
    Vec3 look{0, 0, 1};
    Vec3 lookUp{0, 1, 0};
};

BodyPose MakePose(const KeyPose& key, const WeaponShape& shape);

} // namespace datakit
