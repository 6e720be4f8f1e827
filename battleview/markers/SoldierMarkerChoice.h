#pragma once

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
};

// The picture's index in the soldier-data table, or -1 for no marker: the nation's marker pictures for a soldier of a
// nationality outside 0-4 are none of the table's, so he gets no marker.
std::int32_t SoldierMarkerTexture(const SoldierMarkerCase& marker);

// The first index of the nation's five marker pictures; -1 for a nationality outside 0-4.
std::int32_t NationMarkerBase(std::int32_t nationality);
