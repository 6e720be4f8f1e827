#pragma once

#include "platform/ddraw/GammaControl.h"
#include "platform/ddraw/GammaRamp.h"
#include "platform/ddraw/RefCounted.h"

namespace platform::d3d {
class Device;
}

// The screen's gamma ramp, set through the gamma control of the primary surface of the environment's device. The
// brightness is view state: it changes only what is shown.
class ScreenGamma {
public:
    // Takes the gamma control of the primary surface of `device`'s DirectDraw, letting go of one held before.
    void Acquire(platform::d3d::Device* device);
    void Release() { control_.Reset(); }
    bool HasControl() const { return static_cast<bool>(control_); }
    // The ramp for a brightness of 0 to 0.999; 0.5 is the identity.
    static platform::ddraw::GammaRamp RampFor(float x);
    bool SetRamp(const platform::ddraw::GammaRamp& ramp);

    platform::ddraw::GammaRamp ramp = platform::ddraw::GammaRamp::Identity();
    float current = 0.5f;

private:
    platform::ddraw::Ref<platform::ddraw::GammaControl> control_;
};

inline ScreenGamma TheScreenGamma;

// Clamps `x` into 0 to 0.999 and sets the ramp for it; without a gamma control nothing changes.
void SetGamma(float x);
// Acquires the control and answers whether there is one; the other lets it go. Nothing in play calls them.
bool GammaControlAvailable();
void ReleaseGammaControl();
