#pragma once

#include "util/Installed.h"

#include <cstdint>

class Marker;

// Makes the marker of each marker type, 0 to 16. One exists while a battle world is loaded.
class MarkerFactory {
public:
    static constexpr std::int32_t kFirstType = 0;
    static constexpr std::int32_t kLastType = 16;

    // A new marker of the type's kind with no reference yet (the caller takes the first); null for a type outside
    // 0-16 or when memory runs out.
    Marker* Create(std::int32_t markerType);
    // Does nothing: the users call it before they drop their reference.
    void Release(Marker* marker);
};

inline QN_Util::Installed<MarkerFactory> markerFactory;
