#pragma once

#include "platform/ddraw/GammaRamp.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Result.h"

#include <cstdint>

namespace platform::ddraw {

class DirectDraw;

// The screen's gamma ramp, taken from the primary surface. The ramp applies when a picture is presented, windowed
// or full screen alike.
class GammaControl : public RefCounted {
public:
    static Ref<GammaControl> Create(DirectDraw& owner);
    ~GammaControl() override;

    Result GetGammaRamp(uint32_t flags, GammaRamp& ramp) const;
    Result SetGammaRamp(uint32_t flags, const GammaRamp& ramp);

private:
    explicit GammaControl(DirectDraw& owner);

    DirectDraw& owner_;
};

} // namespace platform::ddraw
