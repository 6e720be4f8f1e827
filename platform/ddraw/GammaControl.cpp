/*
 * Passes gamma ramp calls through to the owning DirectDraw and keeps no copy, so controls made
 * from the same owner read and write one shared ramp.
 */
#include "platform/ddraw/GammaControl.h"

#include "platform/ddraw/DirectDraw.h"

namespace platform::ddraw {

Ref<GammaControl> GammaControl::Create(DirectDraw& owner) {
    return Ref<GammaControl>::Adopt(new GammaControl(owner));
}

GammaControl::GammaControl(DirectDraw& owner) : owner_(owner) {
    // This reference keeps owner_ valid until the destructor gives it back.
    owner_.AddRef();
}

GammaControl::~GammaControl() {
    owner_.Release();
}

Result GammaControl::GetGammaRamp(uint32_t flags, GammaRamp& ramp) const {
    if (flags != 0) {
        return Results::InvalidParams;
    }
    ramp = owner_.Gamma();
    return Results::Ok;
}

Result GammaControl::SetGammaRamp(uint32_t flags, const GammaRamp& ramp) {
    if (flags != 0) {
        return Results::InvalidParams;
    }
    owner_.SetGamma(ramp);
    return Results::Ok;
}

} // namespace platform::ddraw
