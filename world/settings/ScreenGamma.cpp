/*
 * Turns a brightness into a gamma ramp and sends it to the primary surface of the environment's
 * device. SetGamma clamps the value, acquires the control afresh on each call, then builds and
 * sets the ramp. The shared TheScreenGamma holds the control until the next Acquire or Release,
 * and its recorded ramp and brightness follow only when there was a control to set.
 */
#include "world/settings/ScreenGamma.h"

#include "platform/d3d/Device.h"
#include "platform/ddraw/DirectDraw.h"
#include "world/Environment.h"

namespace {

using platform::ddraw::GammaRamp;
using platform::ddraw::Ref;

constexpr float kBrightest = 0.999f;
constexpr float kMiddle = 0.5f;
// Twice the ramp's full value: the slope of a ramp that rises over half the levels.
constexpr float kDoubleFull = 131070.0f;
constexpr float kFull = 65535.0f;
constexpr float kStep = 1.0f / 255.0f;

Ref<platform::ddraw::Surface> FindPrimarySurface(platform::ddraw::DirectDraw& directDraw) {
    using platform::ddraw::SurfaceCap;
    platform::ddraw::SurfaceDesc filter;
    filter.flags = platform::ddraw::DescFlag::Caps;
    filter.caps.caps = SurfaceCap::Primary;
    Ref<platform::ddraw::Surface> primary;
    directDraw.EnumSurfaces(platform::ddraw::EnumSurfacesFlag::DoesExist | platform::ddraw::EnumSurfacesFlag::All,
                            &filter, [&primary](Ref<platform::ddraw::Surface> surface, const auto& desc) {
                                // The caps are read only once their flag shows they are filled in.
                                // With no primary surface found, the caller gets an empty
                                // reference.
                                if ((desc.flags & platform::ddraw::DescFlag::Caps) != 0 &&
                                    (desc.caps.caps & SurfaceCap::Primary) != 0) {
                                    primary = std::move(surface);
                                    return false;
                                }
                                return true;
                            });
    return primary;
}

} // namespace

void ScreenGamma::Acquire(platform::d3d::Device* device) {
    // Letting go first means that an early return below leaves no control held, so HasControl
    // never answers for an earlier device.
    Release();
    Ref<platform::ddraw::Surface> target;
    if (device == nullptr || platform::ddraw::Failed(device->GetRenderTarget(target)) || !target) {
        return;
    }
    Ref<platform::ddraw::DirectDraw> directDraw;
    if (platform::ddraw::Failed(target->GetDDInterface(directDraw)) || !directDraw) {
        return;
    }
    if (const Ref<platform::ddraw::Surface> primary = FindPrimarySurface(*directDraw)) {
        primary->GetGammaControl(control_);
    }
}

GammaRamp ScreenGamma::RampFor(float x) {
    float low = 0.0f;
    float high = x * kDoubleFull;
    // Below 0.5 the ramp starts at 0 and its top sinks; from 0.5 up the top stays full and the
    // bottom rises. So 0.25 gives 0 to 32767, 0.75 gives 32767 to 65535, and 0.5 gives the full
    // range.
    if (x >= kMiddle) {
        low = (x - kMiddle) * kDoubleFull;
        high = kFull;
    }
    GammaRamp ramp;
    for (std::uint32_t i = 0; i < GammaRamp::kLevels; ++i) {
        const float entry = low + static_cast<float>(i) * kStep * (high - low);
        const auto value = static_cast<std::uint16_t>(entry);
        ramp.red[i] = value;
        ramp.green[i] = value;
        ramp.blue[i] = value;
    }
    return ramp;
}

bool ScreenGamma::SetRamp(const GammaRamp& newRamp) {
    if (!control_) {
        return false;
    }
    ramp = newRamp;
    control_->SetGammaRamp(0, ramp);
    return true;
}

void SetGamma(float x) {
    if (x >= kBrightest) {
        x = kBrightest;
    } else if (!(x > 0.0f)) {
        // The negated comparison also catches NaN, which a plain x <= 0 test would let through.
        x = 0.0f;
    }
    TheScreenGamma.Acquire(TheEnvironment.device);
    if (TheScreenGamma.SetRamp(ScreenGamma::RampFor(x))) {
        TheScreenGamma.current = x;
    }
}

bool GammaControlAvailable() {
    TheScreenGamma.Acquire(TheEnvironment.device);
    return TheScreenGamma.HasControl();
}

void ReleaseGammaControl() {
    TheScreenGamma.Release();
}
