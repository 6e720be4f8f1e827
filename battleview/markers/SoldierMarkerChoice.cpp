/*
 * Works out how one soldier's marker is drawn from a filled-in SoldierMarkerCase and keeps no
 * state between calls. LookOfSoldierMarker first rejects markers that must not show, then takes
 * the picture from SoldierMarkerTexture, which in turn asks NationMarkerBase for the nation's
 * block. Scale and height are settled in steps afterwards, later steps overriding or multiplying
 * earlier ones, so their order matters.
 */
#include "battleview/markers/SoldierMarkerChoice.h"

#include <array>

namespace {

constexpr std::int32_t kSelectedKind = 16;
constexpr std::int32_t kEnemyKind = 17;
constexpr std::int32_t kFriendKind = 18;
// The nation's pictures in the order: selected frame 0, enemy, friend, selected frames 1 and 2.
constexpr std::array<std::int32_t, 3> kSelectedFrames = {0, 3, 4};
constexpr std::int32_t kEnemyPicture = 1;
constexpr std::int32_t kFriendPicture = 2;
constexpr std::int32_t kSelectedPointer = 41;
constexpr std::int32_t kFriendPointer = 44;
constexpr std::int32_t kEnemyPointer = 47;
constexpr float kSoldierHeight = 3.0f;
constexpr float kVehicleHeight = 5.5f;
constexpr float kPointerRise = 1.5f;
constexpr float kCircleSide = 10.0f;
// US, British, Canadian, French, German army.
constexpr std::array<std::int32_t, 5> kNationBase = {16, 26, 31, 36, 21};

} // namespace

std::int32_t NationMarkerBase(std::int32_t nationality) {
    if (nationality < 0 || nationality >= static_cast<std::int32_t>(kNationBase.size())) {
        return -1;
    }
    return kNationBase[static_cast<std::size_t>(nationality)];
}

std::int32_t SoldierMarkerTexture(const SoldierMarkerCase& marker) {
    // A frame outside 0-2 counts as 0, which keeps the kSelectedFrames lookup in bounds and each
    // pointer within its own three pictures.
    const std::int32_t frame = marker.frame >= 0 && marker.frame < 3 ? marker.frame : 0;
    const bool nationMarker = marker.kind == kSelectedKind || marker.kind == kEnemyKind || marker.kind == kFriendKind;
    if (nationMarker && marker.fit) {
        const std::int32_t base = NationMarkerBase(marker.nationality);
        if (base < 0) {
            return -1;
        }
        // For nationality 4 the base is 21: selected frame 1 gives 21 + 3 = 24, enemy 22 and
        // friend 23.
        if (marker.kind == kSelectedKind) {
            return base + kSelectedFrames[static_cast<std::size_t>(frame)];
        }
        return base + (marker.kind == kEnemyKind ? kEnemyPicture : kFriendPicture);
    }
    if (marker.kind == 0) {
        return marker.bloodDecal;
    }
    // Nation kinds get this far only for a soldier who is not fit. The selected soldier wins over
    // the one under the mouse; with showAll set neither pointer applies and the kind itself is the
    // picture index.
    if (!marker.showAll && marker.selectedSoldier) {
        return kSelectedPointer + frame;
    }
    if (!marker.showAll && marker.underMouse) {
        return (marker.underMouseFriendly ? kFriendPointer : kEnemyPointer) + frame;
    }
    return marker.kind;
}

SoldierMarkerLook LookOfSoldierMarker(const SoldierMarkerCase& marker, float height) {
    SoldierMarkerLook look;
    const bool bloodMark = marker.kind == 0;
    if (!bloodMark && (marker.firstPersonOwn || marker.groupEnded)) {
        return look;
    }
    // Zero means no command circle, so a soldier of rank 0 is drawn like an ordinary marker even
    // with showAll set.
    const std::int32_t circle = marker.showAll && marker.fit && marker.localSide ? marker.rank : 0;
    look.height = height;
    if (circle == 0 && !bloodMark) {
        look.height = marker.vehicle ? kVehicleHeight : kSoldierHeight;
    }
    look.texture = SoldierMarkerTexture(marker);
    if (circle != 0) {
        look.scale = {kCircleSide * static_cast<float>(circle), 1.0f, kCircleSide * static_cast<float>(circle)};
    } else if (!marker.vehicle) {
        // An active man of rank 4 gets 0.3 + 0.2 = 0.5 a side. Vehicles skip this and keep the
        // default 1.1.
        const float side = !marker.active ? 0.7f : 0.3f + 0.05f * static_cast<float>(marker.rank);
        look.scale = {side, 1.0f, side};
    }
    // This must follow the sizing above, since pointers drop the rank-dependent side. A man's
    // pointer ends at 3.0 + 1.5 = 4.5, a vehicle's at 7.0.
    if (look.texture >= kSelectedPointer) {
        look.scale = {1.1f, 1.1f, 1.1f};
        look.height += kPointerRise;
    }
    if (circle == 0) {
        look.scale.x *= marker.markerScale;
        look.scale.z *= marker.markerScale;
    }
    look.flat = marker.showAll || !marker.active;
    return look;
}
