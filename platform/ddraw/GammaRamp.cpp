#include "platform/ddraw/GammaRamp.h"

namespace platform::ddraw {

GammaRamp GammaRamp::Identity() {
    GammaRamp ramp;
    for (uint32_t level = 0; level < 256; ++level) {
        const auto value = static_cast<uint16_t>(level * 257);
        ramp.red[level] = value;
        ramp.green[level] = value;
        ramp.blue[level] = value;
    }
    return ramp;
}

} // namespace platform::ddraw
