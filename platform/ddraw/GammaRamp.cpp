#include "platform/ddraw/GammaRamp.h"

namespace platform::ddraw {

GammaRamp GammaRamp::Identity() {
    GammaRamp ramp;
    for (uint32_t level = 0; level < kLevels; ++level) {
        // Level 255 becomes 65535: each 8-bit level repeated in both bytes.
        const auto value = static_cast<uint16_t>(level << 8 | level);
        ramp.red[level] = value;
        ramp.green[level] = value;
        ramp.blue[level] = value;
    }
    return ramp;
}

} // namespace platform::ddraw
