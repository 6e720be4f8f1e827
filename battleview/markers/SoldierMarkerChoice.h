#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>

// Which picture a soldier's marker shows, from what the soldier-data graphics know of him this frame.
struct SoldierMarkerCase {
    // The marker kind asked for: 0 his blood mark, 6 and 7 command circles, 16 selected, 17 enemy, 18 friend.
    std::int32_t kind = 0;
    bool fit = true;
    // 0-2, advancing each time he is drawn.
    std::int32_t frame = 0;
    std::int32_t nationality = 0;
    std::int32_t bloodDecal = 0;
    bool showAll = false;
    bool selectedSoldier = false;
    bool underMouse = false;
    // The soldier under the mouse is on the side of the input's current soldier.
    bool underMouseFriendly = false;
    // The camera looks through the selected soldier's eyes, and this is he or a vehicle of his team.
    bool firstPersonOwn = false;
    // His group is out of the battle.
    bool groupEnded = false;
    std::int32_t rank = 0;
    bool vehicle = false;
    // Activity state below 3.
    bool active = true;
    // Of the battle's local side.
    bool localSide = false;
    // The camera's factor for markers not drawn as command circles.
    float markerScale = 1.0f;
};

// How his square is drawn: the picture (-1: none), its scale, how high above his place, and whether it lies flat
// on the ground (else it faces the camera, tilted).
struct SoldierMarkerLook {
    std::int32_t texture = -1;
    engine::Vector3 scale{1.1f, 1.1f, 1.1f};
    float height = 0.0f;
    bool flat = false;
};

// The look of the marker asked for with the height offset `height`. A marker (not a blood mark) is left out in the
// first-person view of the soldier himself or his team's vehicle, and for a group out of the battle. While Space is
// held a fit soldier of the local side shows his command circle, ten units a side per rank, flat on the ground.
SoldierMarkerLook LookOfSoldierMarker(const SoldierMarkerCase& marker, float height);

// The picture's index in the soldier-data table, or -1 for no marker: the nation's marker pictures for a soldier of a
// nationality outside 0-4 are none of the table's, so he gets no marker.
std::int32_t SoldierMarkerTexture(const SoldierMarkerCase& marker);

// The first index of the nation's five marker pictures; -1 for a nationality outside 0-4.
std::int32_t NationMarkerBase(std::int32_t nationality);
