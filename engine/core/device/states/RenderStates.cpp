/*
 * Translates the engine's render states into Direct3D 7 render states and stage 0 texture states,
 * and back again. A request goes through D3D7SetRenderState to a switch that checks it against the
 * driver's triangle capabilities, and then through the cached setters, which ask the device what
 * it holds before sending. What the device cannot answer, such as the current raster or the two
 * sources of alpha, is kept in the single record returned by Shadow(). RenderStatesInitialize
 * brings a device and most of that record to a matching start, so it has to run before the other
 * functions are relied on.
 */
#include "engine/core/device/states/RenderStates.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "engine/core/device/rasters/RasterExtension.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"

#include <array>
#include <bit>

namespace engine {
namespace {

using namespace platform::d3d;
using Tss = TextureStageState;

// The table RenderStateFogTable reads: never written.
constexpr std::array<std::uint8_t, 256> kFogTable{};

const PrimitiveCaps& Caps() {
    return Driver().caps.triangleCaps;
}

// True when at least one of `bits` is present, not necessarily all of them. Callers that pass two
// bits joined together use it to ask for either capability.
bool Has(std::uint32_t caps, std::uint32_t bits) {
    return (caps & bits) != 0;
}

std::int32_t SetCached(std::uint32_t state, std::uint32_t value) {
    return D3D7SetRenderStateCached(state, value);
}

// Reads 0 when there is no current device, because the getter then leaves the preset value alone.
std::uint32_t Cached(std::uint32_t state) {
    std::uint32_t value = 0;
    D3D7GetRenderStateCached(state, &value);
    return value;
}

// The capability bits stand in the same order as the modes, so a mode's distance from Wrap is also
// its shift: Clamp, two after Wrap, tests the Wrap bit shifted left by 2. The range test must come
// first, or the subtraction could wrap round and give a meaningless shift.
bool ValidAddress(std::uintptr_t mode) {
    return mode >= TextureAddress::Wrap && mode <= TextureAddress::Border &&
           Has(Caps().textureAddressCaps, TextureAddressCap::Wrap << (mode - TextureAddress::Wrap));
}

// Blending follows either kind of alpha; the alpha test only where the device can use it.
void UpdateAlpha() {
    const RenderStateShadow& shadow = Shadow();
    const bool vertex = shadow.vertexAlpha;
    const bool texture = shadow.textureAlpha;
    const bool blending = vertex || texture;
    SetCached(RenderState::AlphaBlendEnable, blending ? 1 : 0);
    SetCached(RenderState::AlphaTestEnable, blending && shadow.alphaTestUsable ? 1 : 0);
    // RenderStatesInitialize makes the texture the first alpha argument and the vertex colour the
    // second, so each branch picks the source that has alpha, or multiplies both. With neither,
    // the operation keeps its last value, since blending has just been switched off.
    if (vertex && texture) {
        D3D7SetStageStateCached(Tss::AlphaOp, TextureOp::Modulate);
    } else if (texture) {
        D3D7SetStageStateCached(Tss::AlphaOp, TextureOp::SelectArg1);
    } else if (vertex) {
        D3D7SetStageStateCached(Tss::AlphaOp, TextureOp::SelectArg2);
    }
}

// Binds the raster's surface to stage 0 and derives everything that depends on it. A null raster
// unbinds the texture and lets the vertex colour through alone; with a raster, the texture is
// multiplied by the vertex colour.
std::int32_t SetTextureRaster(Device& device, Raster* raster) {
    platform::ddraw::Surface* surface = raster != nullptr ? SurfaceOf(raster) : nullptr;
    device.SetTexture(0, surface);
    D3D7SetStageStateCached(Tss::ColorOp, raster != nullptr ? TextureOp::Modulate : TextureOp::SelectArg2);
    // Without a surface there is no extension to consult, so texture alpha and colour keying both
    // end up off.
    const RasterExtension* extension = surface != nullptr ? RasterExtensionOf(raster) : nullptr;
    RenderStateShadow& shadow = Shadow();
    shadow.textureAlpha = extension != nullptr && extension->pixelFormat != nullptr &&
                          Has(extension->pixelFormat->format.flags, platform::ddraw::PixelFormatFlag::AlphaPixels);
    SetCached(RenderState::ColorKeyEnable, extension != nullptr && extension->colorKey ? 1 : 0);
    shadow.textureRaster = raster;
    // Has to follow the change to shadow.textureAlpha above, which it reads to choose blending and
    // the alpha operation.
    UpdateAlpha();
    return 1;
}

// Magnification, minification and mip filters of each engine filter mode, from TextureFilterNearest.
struct Filters {
    std::uint32_t mag;
    std::uint32_t min;
    std::uint32_t mip;
};
// Indexed by mode minus TextureFilterNearest. The rows go in pairs, point then linear, one pair
// for each mip filter; GetState reverses the lookup by arithmetic on this layout, so reordering
// the rows would break it.
constexpr Filters kFilters[] = {
    {MagFilter::Point, MinFilter::Point, MipFilter::None},   {MagFilter::Linear, MinFilter::Linear, MipFilter::None},
    {MagFilter::Point, MinFilter::Point, MipFilter::Point},  {MagFilter::Linear, MinFilter::Linear, MipFilter::Point},
    {MagFilter::Point, MinFilter::Point, MipFilter::Linear}, {MagFilter::Linear, MinFilter::Linear, MipFilter::Linear},
};

// Does no range check: the mode has to be one that has a row in kFilters.
const Filters& FiltersOf(std::uintptr_t mode) {
    return kFilters[mode - TextureFilterNearest];
}

void SetFilters(const Filters& filters) {
    D3D7SetStageStateCached(Tss::MagFilter, filters.mag);
    D3D7SetStageStateCached(Tss::MinFilter, filters.min);
    D3D7SetStageStateCached(Tss::MipFilter, filters.mip);
}

// Modes outside the table are refused, but a mode the device lacks is replaced and still returns
// 1. If only the two lowest capability bits are present, a request for the highest mode steps down
// to the second row, linear without mips. The lowest mode is accepted without testing its bit,
// which guarantees that the loop ends.
std::int32_t SetTextureFilter(std::uintptr_t mode) {
    if (mode < TextureFilterNearest || mode > TextureFilterLinearMipLinear) {
        return 0;
    }
    // Each mode has its own filter capability bit, in the same order; a missing one falls back to the next lower mode.
    while (mode > TextureFilterNearest &&
           !Has(Caps().textureFilterCaps, TextureFilterCap::Nearest << (mode - TextureFilterNearest))) {
        --mode;
    }
    SetFilters(FiltersOf(mode));
    return 1;
}

// Direct3D takes its floating-point states as 32-bit integers with the same bits, so 1.0f is sent
// as 0x3F800000, not as 1.
std::uint32_t FloatBits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Linear fog works with either vertex or table fog and prefers vertex fog when the device has
// both; the exponential types need table fog. Whichever mode is chosen, the other is set to None
// so that the two are not active together.
std::int32_t SetFogType(std::uintptr_t type) {
    const std::uint32_t raster = Caps().rasterCaps;
    const bool tableFog = Has(raster, RasterCap::FogTable);
    const bool vertexFog = Has(raster, RasterCap::FogVertex);
    if (type < FogTypeLinear || type > FogTypeExponential2 || (!tableFog && !vertexFog)) {
        return 0;
    }
    if (type == FogTypeLinear) {
        // The range comes from the current camera's planes at this moment, so linear fog is
        // refused without a camera. If the planes change later, the type has to be set again for
        // the device to get the new range.
        const Camera* camera = Driver().currentCamera;
        if (camera == nullptr) {
            return 0;
        }
        const float far = camera->farPlane;
        const float fog = camera->fogPlane;
        SetCached(RenderState::FogTableMode, vertexFog ? FogMode::None : FogMode::Linear);
        SetCached(RenderState::FogVertexMode, vertexFog ? FogMode::Linear : FogMode::None);
        SetCached(RenderState::FogStart, FloatBits(vertexFog ? fog : fog + fog * (far - fog)));
        SetCached(RenderState::FogEnd, FloatBits(vertexFog ? far : fog + far * (far - fog)));
    } else {
        if (!tableFog) {
            return 0;
        }
        SetCached(RenderState::FogVertexMode, FogMode::None);
        SetCached(RenderState::FogTableMode, type == FogTypeExponential ? FogMode::Exp : FogMode::Exp2);
    }
    // Reached only after the type has been accepted, so a refused request leaves the previously
    // reported type in place.
    Shadow().fogType = static_cast<std::int32_t>(type);
    return 1;
}

// Each case tests the capabilities it depends on and returns 0 when they are missing, in most
// cases before anything has changed. Needs a current device, which D3D7SetRenderState checks, as
// the cached setters look it up again for themselves.
std::int32_t SetState(Device& device, RenderStateId state, std::uintptr_t value) {
    const PrimitiveCaps& caps = Caps();
    // Enough for states that are plain numbers. The raster case uses the full `value` instead,
    // because a pointer may be wider than 32 bits.
    const auto number = static_cast<std::uint32_t>(value);
    switch (state) {
        case RenderStateTextureRaster:
            return SetTextureRaster(device, reinterpret_cast<Raster*>(value));
        case RenderStateTextureAddress:
            if (!ValidAddress(value)) {
                return 0;
            }
            // GetState tests the same capability to decide which stage states to read, so the two
            // have to agree on where the mode is stored.
            if (Has(caps.textureAddressCaps, TextureAddressCap::IndependentUv)) {
                D3D7SetStageStateCached(Tss::AddressU, number);
                D3D7SetStageStateCached(Tss::AddressV, number);
            } else {
                D3D7SetStageStateCached(Tss::Address, number);
            }
            return 1;
        case RenderStateTextureAddressU:
        case RenderStateTextureAddressV:
            if (!Has(caps.textureAddressCaps, TextureAddressCap::IndependentUv) || !ValidAddress(value)) {
                return 0;
            }
            D3D7SetStageStateCached(state == RenderStateTextureAddressU ? Tss::AddressU : Tss::AddressV, number);
            return 1;
        case RenderStateTexturePerspective:
            if (value != 0 && !Has(caps.textureCaps, TextureCap::Perspective)) {
                return 0;
            }
            return SetCached(RenderState::TexturePerspective, number);
        case RenderStateZTestEnable:
            if (caps.zCompareCaps == 0) {
                return 0;
            }
            // Deferred primitives are flushed while the depth test is still in its earlier state;
            // switching it off first would change the state the flush starts from.
            if (value == 0) {
                FlushDeferredPrimitives();
            }
            return SetCached(RenderState::ZEnable, value != 0 ? 1 : 0);
        case RenderStateShadeMode:
            // Any value other than ShadeModeFlat counts as Gouraud, both for the capability test
            // and for what is sent.
            if (!Has(caps.shadeCaps, value == ShadeModeFlat ? ShadeCap::ColorFlatRgb : ShadeCap::ColorGouraudRgb)) {
                return 0;
            }
            return SetCached(RenderState::ShadeMode, value == ShadeModeFlat ? Shade::Flat : Shade::Gouraud);
        case RenderStateZWriteEnable:
            if (caps.zCompareCaps == 0) {
                return 0;
            }
            return SetCached(RenderState::ZWriteEnable, value != 0 ? 1 : 0);
        case RenderStateTextureFilter:
            return SetTextureFilter(value);
        case RenderStateSrcBlend:
        case RenderStateDestBlend: {
            // Source and destination factors have separate capability masks, each with Blend::Zero
            // at bit 0. SrcAlpha is 5 and Zero is 1, so it tests bit 4, which is 0x10.
            const std::uint32_t blendCaps = state == RenderStateSrcBlend ? caps.srcBlendCaps : caps.destBlendCaps;
            if (value < Blend::Zero || value > Blend::SrcAlphaSat || !Has(blendCaps, 1u << (value - Blend::Zero))) {
                return 0;
            }
            return SetCached(state == RenderStateSrcBlend ? RenderState::SrcBlend : RenderState::DestBlend, number);
        }
        case RenderStateVertexAlphaEnable:
            // Recorded before the capability test, so the flag keeps the new value even when 0 is
            // returned, and the next UpdateAlpha takes it into account.
            Shadow().vertexAlpha = value != 0;
            if (!Has(caps.shadeCaps, ShadeCap::AlphaFlatBlend | ShadeCap::AlphaGouraudBlend)) {
                return 0;
            }
            UpdateAlpha();
            return 1;
        case RenderStateBorderColor:
            if (!Has(caps.textureCaps, TextureCap::Border)) {
                return 0;
            }
            return D3D7SetStageStateCached(Tss::BorderColor, number);
        case RenderStateFogEnable:
        case RenderStateFogColor:
            if (!Has(caps.shadeCaps, ShadeCap::FogFlat | ShadeCap::FogGouraud)) {
                return 0;
            }
            return state == RenderStateFogEnable ? SetCached(RenderState::FogEnable, value != 0 ? 1 : 0)
                                                 : SetCached(RenderState::FogColor, number);
        case RenderStateFogType:
            return SetFogType(value);
        case RenderStateFogDensity:
            // Passed on unchanged, so the caller supplies the bits of a float, in the form
            // FloatBits produces, rather than a converted integer.
            return SetCached(RenderState::FogDensity, number);
        case RenderStateDeferTranslucent:
            if (value != 0) {
                Shadow().deferTranslucent = true;
            } else if (Shadow().deferTranslucent) {
                // The flush runs before the flag is cleared, so it still sees deferral as on.
                // Switching off a second time does nothing, as the flag is already false.
                FlushDeferredPrimitives();
                Shadow().deferTranslucent = false;
            }
            return 1;
        case RenderStateCullMode:
            // Every mode needs its own capability bit, None included. CounterClockwise lies two
            // after None, so it tests CullNone shifted left by 2.
            if (value < Cull::None || value > Cull::CounterClockwise ||
                !Has(caps.miscCaps, MiscCap::CullNone << (value - Cull::None))) {
                return 0;
            }
            return SetCached(RenderState::CullMode, number);
        // RenderStateFogTable ends up here: it can be read through GetState but not set.
        default:
            return 0;
    }
}

// A blend factor as the engine numbers it; 0 outside them.
std::uintptr_t BlendOrNothing(std::uint32_t blend, std::int32_t& result) {
    if (blend < Blend::Zero || blend > Blend::SrcAlphaSat) {
        result = 0;
    }
    // Handed back even when out of range; only `result` tells the caller that it is not one of the
    // known factors.
    return blend;
}

// Mostly rebuilds the engine's value from what the device holds, so changes made directly on the
// device show up too. `result` starts at 1 and is lowered when a held value has no engine
// counterpart; some of those cases still write `value`, so the return has to be checked.
std::int32_t GetState(RenderStateId state, std::uintptr_t& value) {
    const PrimitiveCaps& caps = Caps();
    const bool independent = Has(caps.textureAddressCaps, TextureAddressCap::IndependentUv);
    std::int32_t result = 1;
    switch (state) {
        case RenderStateTextureRaster:
            value = reinterpret_cast<std::uintptr_t>(Shadow().textureRaster);
            break;
        case RenderStateTextureAddress: {
            const std::uint32_t u = D3D7GetStageStateCached(Tss::AddressU);
            // When the axes differ there is no common mode to report, so the value is 0 while the
            // call still succeeds.
            value = !independent ? D3D7GetStageStateCached(Tss::Address)
                                 : (u == D3D7GetStageStateCached(Tss::AddressV) ? u : 0);
            break;
        }
        case RenderStateTextureAddressU:
        case RenderStateTextureAddressV: {
            value = D3D7GetStageStateCached(state == RenderStateTextureAddressU ? Tss::AddressU : Tss::AddressV);
            if (!independent || value < TextureAddress::Wrap || value > TextureAddress::Border) {
                result = 0;
            }
            break;
        }
        case RenderStateTexturePerspective:
            value = Cached(RenderState::TexturePerspective);
            break;
        case RenderStateZTestEnable:
            value = Cached(RenderState::ZEnable);
            break;
        case RenderStateShadeMode:
            value = Cached(RenderState::ShadeMode) == Shade::Gouraud ? ShadeModeGouraud : ShadeModeFlat;
            break;
        case RenderStateZWriteEnable:
            value = Cached(RenderState::ZWriteEnable);
            break;
        case RenderStateTextureFilter: {
            const std::uint32_t mip = D3D7GetStageStateCached(Tss::MipFilter);
            const std::uint32_t mag = D3D7GetStageStateCached(Tss::MagFilter);
            // A filter the table cannot express, such as anisotropic magnification set directly on
            // the device, gives 0 and leaves `value` untouched. Minification is not consulted,
            // since every row of kFilters pairs it with the matching magnification.
            if ((mip != MipFilter::None && mip != MipFilter::Point && mip != MipFilter::Linear) ||
                (mag != MagFilter::Point && mag != MagFilter::Linear)) {
                result = 0;
                break;
            }
            // Each mip filter covers two rows. Mip Point is one after None, so with linear
            // magnification this gives 1 * 2 plus TextureFilterLinear, the fourth row of kFilters.
            value =
                (mip - MipFilter::None) * 2 + (mag == MagFilter::Linear ? TextureFilterLinear : TextureFilterNearest);
            break;
        }
        case RenderStateSrcBlend:
            value = BlendOrNothing(Cached(RenderState::SrcBlend), result);
            break;
        case RenderStateDestBlend:
            value = BlendOrNothing(Cached(RenderState::DestBlend), result);
            break;
        case RenderStateVertexAlphaEnable:
            // Reports whether blending is on at all, so a texture with alpha makes this 1 even
            // when vertex alpha is off.
            value = Cached(RenderState::AlphaBlendEnable) != 0 ? 1 : 0;
            break;
        case RenderStateBorderColor:
            value = D3D7GetStageStateCached(Tss::BorderColor);
            break;
        case RenderStateFogEnable:
            value = Cached(RenderState::FogEnable) != 0 ? 1 : 0;
            break;
        case RenderStateFogColor:
            value = Cached(RenderState::FogColor);
            break;
        case RenderStateFogType:
            value = static_cast<std::uintptr_t>(Shadow().fogType);
            break;
        case RenderStateFogDensity:
            value = Cached(RenderState::FogDensity);
            break;
        case RenderStateFogTable:
            value = reinterpret_cast<std::uintptr_t>(kFogTable.data());
            break;
        case RenderStateDeferTranslucent:
            value = Shadow().deferTranslucent ? 1 : 0;
            break;
        case RenderStateCullMode: {
            const std::uint32_t cull = Cached(RenderState::CullMode);
            value = cull == Cull::CounterClockwise || cull == Cull::Clockwise ? cull : Cull::None;
            break;
        }
        default:
            return 0;
    }
    return result;
}

// Takes the richest filtering the device offers, trying linear between mips first and ending with
// plain point sampling if no bit matches. It writes to the given device directly, because the
// cached setters act on the current one, which need not be the same.
void InitialFilters(Device& device) {
    const std::uint32_t caps = Caps().textureFilterCaps;
    Filters filters{MagFilter::Point, MinFilter::Point, MipFilter::None};
    if (Has(caps, TextureFilterCap::LinearMipLinear)) {
        filters = FiltersOf(TextureFilterLinearMipLinear);
    } else if (Has(caps, TextureFilterCap::LinearMipNearest)) {
        filters = FiltersOf(TextureFilterLinearMipNearest);
    } else if (Has(caps, TextureFilterCap::MipLinear)) {
        filters = FiltersOf(TextureFilterMipLinear);
    } else if (Has(caps, TextureFilterCap::MipNearest)) {
        filters = FiltersOf(TextureFilterMipNearest);
    } else if (Has(caps, TextureFilterCap::Linear)) {
        filters = FiltersOf(TextureFilterLinear);
    }
    device.SetTextureStageState(0, Tss::MagFilter, filters.mag);
    device.SetTextureStageState(0, Tss::MinFilter, filters.min);
    device.SetTextureStageState(0, Tss::MipFilter, filters.mip);
}

} // namespace

// One record for the whole program, zeroed on first use, so alpha testing counts as unusable until
// RenderStatesInitialize has looked at the capabilities.
RenderStateShadow& Shadow() {
    static RenderStateShadow shadow{};
    return shadow;
}

std::int32_t D3D7SetRenderStateCached(std::uint32_t state, std::uint32_t value) {
    Device* device = D3D7GetDevice();
    if (device == nullptr || state >= kShadowedRenderStates) {
        return 0;
    }
    std::uint32_t held = 0;
    // A failed read counts as a difference, so the value is sent rather than assumed to be there.
    // The return value reports only that the request was valid, not whether the device accepted
    // it.
    if (Failed(device->GetRenderState(state, held)) || held != value) {
        device->SetRenderState(state, value);
    }
    return 1;
}

// On a 0 return `*value` is not written, so callers set it beforehand if they use it regardless.
std::int32_t D3D7GetRenderStateCached(std::uint32_t state, std::uint32_t* value) {
    Device* device = D3D7GetDevice();
    if (device == nullptr || state >= kShadowedRenderStates) {
        return 0;
    }
    device->GetRenderState(state, *value);
    return 1;
}

// Unlike the render state version, this has no range check on `type`; callers have to pass a real
// stage state.
std::int32_t D3D7SetStageStateCached(std::uint32_t type, std::uint32_t value) {
    Device* device = D3D7GetDevice();
    if (device == nullptr) {
        return 0;
    }
    std::uint32_t held = 0;
    if (Failed(device->GetTextureStageState(0, type, held)) || held != value) {
        device->SetTextureStageState(0, type, value);
    }
    return 1;
}

std::uint32_t D3D7GetStageStateCached(std::uint32_t type) {
    std::uint32_t value = 0;
    if (Device* device = D3D7GetDevice()) {
        device->GetTextureStageState(0, type, value);
    }
    return value;
}

std::int32_t D3D7SetRenderState(RenderStateId state, std::uintptr_t value) {
    Device* device = D3D7GetDevice();
    if (device == nullptr) {
        return 0;
    }
    return SetState(*device, state, value);
}

// `value` must not be null, as it is dereferenced as soon as a device is found. Without a device
// it stays unwritten.
std::int32_t D3D7GetRenderState(RenderStateId state, std::uintptr_t* value) {
    if (D3D7GetDevice() == nullptr) {
        return 0;
    }
    return GetState(state, *value);
}

// Caps() has to describe this device already, because several starting values depend on it.
// Everything is sent unconditionally, with no comparison against what the device holds, and the
// fields of the record are set beside the states they mirror.
void RenderStatesInitialize(Device& device) {
    const PrimitiveCaps& caps = Caps();
    const auto set = [&device](std::uint32_t state, std::uint32_t value) { device.SetRenderState(state, value); };
    const auto stage = [&device](std::uint32_t type, std::uint32_t value) {
        device.SetTextureStageState(0, type, value);
    };
    set(RenderState::Lighting, 0);
    set(RenderState::NormalizeNormals, 0);
    set(RenderState::Clipping, 0);
    set(RenderState::Ambient, 0);
    set(RenderState::SpecularEnable, 0);
    set(RenderState::LocalViewer, 0);
    set(RenderState::NormalizeNormals, 0);
    set(RenderState::ColorVertex, 1);
    set(RenderState::AmbientMaterialSource, MaterialSource::Material);
    set(RenderState::DiffuseMaterialSource, MaterialSource::Material);
    set(RenderState::EmissiveMaterialSource, MaterialSource::Color1);
    set(RenderState::SpecularMaterialSource, MaterialSource::Material);
    set(RenderState::TexturePerspective, Has(caps.textureCaps, TextureCap::Perspective) ? 1 : 0);
    set(RenderState::Wrap0, 0);
    set(RenderState::ZEnable, 1);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::ZFunc, Compare::LessEqual);
    set(RenderState::ShadeMode, Shade::Gouraud);

    set(RenderState::AlphaRef, 0);
    set(RenderState::AlphaTestEnable, 0);
    // With a reference of 0, both Greater and NotEqual drop pixels whose alpha is 0 and keep those
    // from 1 upwards. If the device has neither, Always would reject nothing, so alphaTestUsable
    // becomes false and UpdateAlpha leaves the test off.
    const std::uint32_t alpha = caps.alphaCompareCaps;
    set(RenderState::AlphaFunc, Has(alpha, CompareCap::Greater)    ? Compare::Greater
                                : Has(alpha, CompareCap::NotEqual) ? Compare::NotEqual
                                                                   : Compare::Always);
    RenderStateShadow& shadow = Shadow();
    shadow.alphaTestUsable = Has(alpha, CompareCap::Greater | CompareCap::NotEqual);
    set(RenderState::SrcBlend, Blend::SrcAlpha);
    set(RenderState::DestBlend, Blend::InvSrcAlpha);
    set(RenderState::AlphaBlendEnable, 0);
    set(RenderState::ColorKeyEnable, 0);
    shadow.vertexAlpha = false;

    stage(Tss::Address, TextureAddress::Wrap);
    // These four arguments stay fixed from here on; the code above changes only the operations.
    // SelectArg1 therefore means the texture and SelectArg2 the vertex colour wherever they
    // appear.
    stage(Tss::ColorArg1, TextureArg::Texture);
    stage(Tss::ColorArg2, TextureArg::Diffuse);
    stage(Tss::AlphaArg1, TextureArg::Texture);
    stage(Tss::AlphaArg2, TextureArg::Diffuse);
    // Both operations start on the vertex colour, in keeping with the empty texture and the null
    // raster recorded below.
    stage(Tss::AlphaOp, TextureOp::SelectArg2);
    stage(Tss::ColorOp, TextureOp::SelectArg2);
    shadow.textureAlpha = false;
    shadow.textureRaster = nullptr;
    device.SetTexture(0, nullptr);
    InitialFilters(device);

    set(RenderState::DitherEnable, Has(caps.rasterCaps, RasterCap::Dither) ? 1 : 0);
    set(RenderState::FogEnable, 0);
    set(RenderState::FogColor, 0);
    set(RenderState::FogVertexMode, FogMode::None);
    set(RenderState::FogTableMode, FogMode::None);
    set(RenderState::FogStart, FloatBits(0.0f));
    set(RenderState::FogEnd, FloatBits(1.0f));
    set(RenderState::FogDensity, FloatBits(1.0f));
    set(RenderState::StippledAlpha, 0);
    set(RenderState::CullMode, Cull::Clockwise);
    set(RenderState::FillMode, Fill::Solid);
    set(RenderState::EdgeAntialias, 0);
    // Cleared directly rather than through SetState, which would flush deferred primitives if the
    // flag were still set.
    shadow.deferTranslucent = false;
}

} // namespace engine
