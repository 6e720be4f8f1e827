#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace RVI {

// Which side the person at this machine plays, as the player manager knows it. The player manager installs
// itself here; without one there is no network game, and the local player holds side 0 as in single play.
class LocalSide {
public:
    virtual ~LocalSide() = default;
    virtual std::int32_t GetLocalSide() const { return 0; }
};

inline QN_Util::Installed<const LocalSide> localSide;

// The installed player manager's answer, or side 0.
std::int32_t GetLocalSide();

} // namespace RVI
