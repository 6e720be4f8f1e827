/*
 * Builds the description of the one device listed by default and keeps the profile that the rest
 * of the layer consults. HardwareTnLDesc fills a DeviceDesc from small helpers that gather
 * capability bits. CurrentDeviceProfile owns the single shared record, and callers look devices up
 * in it with Find. ScopedDeviceProfile swaps another record in for its lifetime and then restores
 * the earlier one, so nested scopes must end in reverse order.
 */
#include "platform/d3d/DeviceProfile.h"

#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"

#include <utility>

namespace platform::d3d {
namespace {

// Every blend factor from Zero to `last`.
uint32_t BlendCapsThrough(uint32_t last) {
    uint32_t caps = 0;
    // The range includes `last`, and it relies on Blend numbering its factors without gaps from
    // Zero, which must be at least 1 for BlendCapOf.
    for (uint32_t factor = Blend::Zero; factor <= last; ++factor) {
        caps |= BlendCapOf(factor);
    }
    return caps;
}

// Used for lines and triangles alike. The stipple sizes keep their zero defaults, and
// ZBufferLessHsr is left out.
PrimitiveCaps FullPrimitiveCaps() {
    PrimitiveCaps caps;
    caps.miscCaps = MiscCap::MaskZ | MiscCap::CullNone | MiscCap::CullClockwise | MiscCap::CullCounterClockwise;
    caps.rasterCaps = RasterCap::Dither | RasterCap::ZTest | RasterCap::FogVertex | RasterCap::FogTable |
                      RasterCap::MipMapLodBias | RasterCap::FogRange | RasterCap::WFog | RasterCap::ZFog;
    caps.zCompareCaps = CompareCap::All;
    // The two factors that set both sides are source factors only.
    caps.srcBlendCaps = BlendCapsThrough(Blend::BothInvSrcAlpha);
    caps.destBlendCaps = BlendCapsThrough(Blend::SrcAlphaSat);
    caps.alphaCompareCaps = CompareCap::All;
    caps.shadeCaps = ShadeCap::ColorFlatRgb | ShadeCap::ColorGouraudRgb | ShadeCap::SpecularFlatRgb |
                     ShadeCap::SpecularGouraudRgb | ShadeCap::AlphaFlatBlend | ShadeCap::AlphaGouraudBlend |
                     ShadeCap::FogFlat | ShadeCap::FogGouraud;
    // Pow2 and SquareOnly are absent because they would announce limits on texture sizes.
    // Transparency and AlphaPalette are absent because colour keys and palettes are not offered.
    caps.textureCaps = TextureCap::Perspective | TextureCap::Alpha | TextureCap::Border;
    caps.textureFilterCaps =
        TextureFilterCap::Nearest | TextureFilterCap::Linear | TextureFilterCap::MipNearest |
        TextureFilterCap::MipLinear | TextureFilterCap::LinearMipNearest | TextureFilterCap::LinearMipLinear |
        TextureFilterCap::MinPoint | TextureFilterCap::MinLinear | TextureFilterCap::MipPoint |
        TextureFilterCap::MipLinearFilter | TextureFilterCap::MagPoint | TextureFilterCap::MagLinear;
    caps.textureBlendCaps = TextureBlendCap::Decal | TextureBlendCap::Modulate | TextureBlendCap::DecalAlpha |
                            TextureBlendCap::ModulateAlpha | TextureBlendCap::DecalMask |
                            TextureBlendCap::ModulateMask | TextureBlendCap::Copy | TextureBlendCap::Add;
    caps.textureAddressCaps = TextureAddressCap::Wrap | TextureAddressCap::Mirror | TextureAddressCap::Clamp |
                              TextureAddressCap::Border | TextureAddressCap::IndependentUv;
    return caps;
}

// Gathers the unbroken run of operations from Disable to ModulateInvColorAddAlpha, then adds
// DotProduct3 by name. An operation outside that run is reported only if it is added in the same
// way.
uint32_t StageOperationCaps() {
    uint32_t caps = 0;
    for (uint32_t op = TextureOp::Disable; op <= TextureOp::ModulateInvColorAddAlpha; ++op) {
        caps |= TextureOpCapOf(op);
    }
    return caps | TextureOpCapOf(TextureOp::DotProduct3);
}

} // namespace

// Fields not assigned here keep their zero defaults: the guard band, extentsAdjust, stencilCaps,
// user clip planes and vertex blend matrices. Callers therefore see those features as not offered.
DeviceDesc HardwareTnLDesc() {
    DeviceDesc desc;
    desc.devCaps = DeviceCap::FloatTlVertex | DeviceCap::ExecuteSystemMemory | DeviceCap::ExecuteVideoMemory |
                   DeviceCap::TlVertexSystemMemory | DeviceCap::TlVertexVideoMemory | DeviceCap::TextureVideoMemory |
                   DeviceCap::DrawPrimTlVertex | DeviceCap::CanRenderAfterFlip | DeviceCap::TextureNonLocalVideoMemory |
                   DeviceCap::DrawPrimitives2 | DeviceCap::DrawPrimitives2Ex | DeviceCap::HwTransformAndLight |
                   DeviceCap::HwRasterization;
    desc.lineCaps = FullPrimitiveCaps();
    desc.triangleCaps = FullPrimitiveCaps();
    desc.renderBitDepths = BitDepth::Bits16 | BitDepth::Bits32;
    // Matches the default depthLayouts of DeviceProfile, D16 and X8D24; a change to one needs the
    // same change to the other.
    desc.zBufferBitDepths = BitDepth::Bits16 | BitDepth::Bits24;
    desc.minTextureWidth = 1;
    desc.minTextureHeight = 1;
    desc.maxTextureWidth = 2048;
    desc.maxTextureHeight = 2048;
    desc.maxTextureRepeat = 8192;
    // Equals the largest side divided by the smallest, 2048 / 1, so the ratio forbids nothing that
    // the size limits allow.
    desc.maxTextureAspectRatio = 2048;
    // A value of 1 means no anisotropic filtering.
    desc.maxAnisotropy = 1;
    // Equals kMaxTexCoordSets, the count above which DecodeFvf refuses a format.
    desc.fvfCaps = 8;
    desc.textureOpCaps = StageOperationCaps();
    desc.maxTextureBlendStages = kMaxTextureStages;
    desc.maxSimultaneousTextures = 4;
    desc.maxActiveLights = 8;
    desc.maxVertexW = 1.0e10f;
    desc.deviceId = DeviceIds::TnLHal;
    desc.vertexProcessingCaps = VertexProcessingCap::MaterialSource7 | VertexProcessingCap::VertexFog |
                                VertexProcessingCap::DirectionalLights | VertexProcessingCap::PositionalLights |
                                VertexProcessingCap::LocalViewer;
    return desc;
}

// Searches in listing order, so the first of two entries with the same id wins. The pointer leads
// into `devices` and must not be used after that vector is changed or replaced.
const DeviceEntry* DeviceProfile::Find(const DeviceId& id) const {
    for (const DeviceEntry& entry : devices) {
        if (entry.desc.deviceId == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The record is built with its defaults on the first call and lives until the program ends.
// Callers get a reference, so what they change is seen by later lookups.
DeviceProfile& CurrentDeviceProfile() {
    static DeviceProfile profile;
    return profile;
}

// The exchange moves the old record into previous_ and the new one into its place. With A in
// force, opening a scope for B and then one for C saves A in the first and B in the second.
ScopedDeviceProfile::ScopedDeviceProfile(DeviceProfile profile)
    : previous_(std::exchange(CurrentDeviceProfile(), std::move(profile))) {}

ScopedDeviceProfile::~ScopedDeviceProfile() {
    CurrentDeviceProfile() = std::move(previous_);
}

} // namespace platform::d3d
