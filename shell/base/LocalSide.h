#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace shell {

// Which side the person at this machine plays, as the player manager knows it: the one answer every layer asks. It
// decides only what this machine shows and takes, never what the simulation does. The player manager installs
// itself here.
class LocalSide {
public:
    virtual ~LocalSide() = default;
    virtual std::int32_t GetLocalSide() const = 0;
};

inline QN_Util::Installed<const LocalSide> localSide;

// The side single play gives the person at the machine.
inline constexpr std::int32_t kSinglePlaySide = 0;

// The installed player manager's answer; without one there is no game of players, and the local player holds the
// side of single play.
std::int32_t GetLocalSide();

} // namespace shell
