#pragma once

#include "util/Installed.h"

#include <cstdint>

namespace QN_Util {

// The shell's platform clock: the millisecond time stamp of the current pass of the main loop, which the loop's
// tick refreshes once per pass from the multimedia timer, so that everything measured in one pass sees one time.
class PlatformClock {
public:
    virtual ~PlatformClock() = default;
    virtual std::uint32_t PlatformMilliseconds() const = 0;
};

// The shell installs its clock here while its main loop runs; without one the multimedia timer is read directly.
inline Installed<const PlatformClock> platformClock;

} // namespace QN_Util
