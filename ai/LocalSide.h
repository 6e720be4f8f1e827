#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace RVI {

// Which side the person at this machine plays, as the player manager knows it. The player manager installs
// itself here when it comes; until then the stand-in answers for single play, where the local player holds side 0.
class LocalSide {
public:
    virtual ~LocalSide() = default;
    virtual std::int32_t GetLocalSide() const { return 0; }
};

inline QN_Util::Installed<const LocalSide> localSide;

// The installed player manager's answer, or the stand-in's.
std::int32_t GetLocalSide();

} // namespace RVI
