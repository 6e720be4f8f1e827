/*
 * Describes what a 3D device can do as plain data: groups of bit flags and the records that hold
 * them. Flags are ORed into the integer fields of PrimitiveCaps and DeviceDesc, which start at
 * zero, so a capability that is not set reads as absent. The groups reuse the same bit values, so
 * a flag has meaning only in the field it belongs to. A DeviceDesc also carries its DeviceId, the
 * key by which a device profile looks it up.
 */
#pragma once

#include <array>
#include <cstdint>

namespace platform::d3d {

// Names a kind of 3D device.
struct DeviceId {
    std::array<uint8_t, 16> bytes{};

    // Equality covers all sixteen bytes, so two ids that differ in a single byte name different
    // devices.
    bool operator==(const DeviceId&) const = default;
};

// The three kinds of device callers know by name: the software rasteriser, hardware rasterisation, and hardware
// rasterisation with transform and lighting.
struct DeviceIds {
    static constexpr DeviceId Rgb{{'T', 'A', 'V', 'O', '-', 'D', '3', 'D', '-', 'R', 'G', 'B', 0, 0, 0, 1}};
    static constexpr DeviceId Hal{{'T', 'A', 'V', 'O', '-', 'D', '3', 'D', '-', 'H', 'A', 'L', 0, 0, 0, 2}};
    // HardwareTnLDesc stamps its description with this id, so it is the one that finds the device
    // in a default profile.
    static constexpr DeviceId TnLHal{{'T', 'A', 'V', 'O', '-', 'D', '3', 'D', '-', 'T', 'N', 'L', 0, 0, 0, 3}};
};

// Flags for DeviceDesc::devCaps. The numbering has gaps (0x4000, for one, has no name here), so a
// new flag needs its own value rather than the next one up.
struct DeviceCap {
    static constexpr uint32_t FloatTlVertex = 0x1;
    static constexpr uint32_t ExecuteSystemMemory = 0x10;
    static constexpr uint32_t ExecuteVideoMemory = 0x20;
    static constexpr uint32_t TlVertexSystemMemory = 0x40;
    static constexpr uint32_t TlVertexVideoMemory = 0x80;
    static constexpr uint32_t TextureSystemMemory = 0x100;
    static constexpr uint32_t TextureVideoMemory = 0x200;
    static constexpr uint32_t DrawPrimTlVertex = 0x400;
    static constexpr uint32_t CanRenderAfterFlip = 0x800;
    static constexpr uint32_t TextureNonLocalVideoMemory = 0x1000;
    static constexpr uint32_t DrawPrimitives2 = 0x2000;
    static constexpr uint32_t DrawPrimitives2Ex = 0x8000;
    static constexpr uint32_t HwTransformAndLight = 0x10000;
    static constexpr uint32_t HwRasterization = 0x80000;
};

struct MiscCap {
    static constexpr uint32_t MaskZ = 0x2;
    static constexpr uint32_t CullNone = 0x10;
    static constexpr uint32_t CullClockwise = 0x20;
    static constexpr uint32_t CullCounterClockwise = 0x40;
};

// Flags for PrimitiveCaps::rasterCaps. Vertex fog and table fog are separate bits, and WFog and
// ZFog are further bits beside them, so test the exact one that is needed.
struct RasterCap {
    static constexpr uint32_t Dither = 0x1;
    static constexpr uint32_t ZTest = 0x10;
    static constexpr uint32_t FogVertex = 0x80;
    static constexpr uint32_t FogTable = 0x100;
    static constexpr uint32_t MipMapLodBias = 0x2000;
    static constexpr uint32_t ZBufferLessHsr = 0x8000;
    static constexpr uint32_t FogRange = 0x10000;
    static constexpr uint32_t WFog = 0x100000;
    static constexpr uint32_t ZFog = 0x200000;
};

// Compare caps hold bit 1 << (n - 1) for comparison n; blend caps likewise for blend factor n.
struct CompareCap {
    // Comparison 5 gives 1 << 4 = 0x10 and comparison 6 gives 1 << 5 = 0x20; All sets the bits of
    // comparisons 1 to 8.
    static constexpr uint32_t Greater = 0x10;
    static constexpr uint32_t NotEqual = 0x20;
    static constexpr uint32_t All = 0xFF;
};

struct ShadeCap {
    static constexpr uint32_t ColorFlatRgb = 0x2;
    static constexpr uint32_t ColorGouraudRgb = 0x8;
    static constexpr uint32_t SpecularFlatRgb = 0x20;
    static constexpr uint32_t SpecularGouraudRgb = 0x200;
    static constexpr uint32_t AlphaFlatBlend = 0x1000;
    static constexpr uint32_t AlphaGouraudBlend = 0x4000;
    static constexpr uint32_t FogFlat = 0x40000;
    static constexpr uint32_t FogGouraud = 0x80000;
};

struct TextureCap {
    static constexpr uint32_t Perspective = 0x1;
    // Unlike its neighbours this bit announces a limit, not an ability: when it is set, texture
    // sides must be powers of two. SquareOnly is a limit too, so ORing in every flag would
    // describe a weaker device.
    static constexpr uint32_t Pow2 = 0x2;
    static constexpr uint32_t Alpha = 0x4;
    static constexpr uint32_t Transparency = 0x8;
    static constexpr uint32_t Border = 0x10;
    static constexpr uint32_t SquareOnly = 0x20;
    static constexpr uint32_t AlphaPalette = 0x80;
};

// Holds two ways of describing filters. The low six bits name combined minification and mipmap
// filters, while the higher ones treat minification (from bit 8), mipmap (from bit 16) and
// magnification (from bit 24) separately. MipLinear belongs to the first set and MipLinearFilter
// to the second, so they are not interchangeable.
struct TextureFilterCap {
    static constexpr uint32_t Nearest = 0x1;
    static constexpr uint32_t Linear = 0x2;
    static constexpr uint32_t MipNearest = 0x4;
    static constexpr uint32_t MipLinear = 0x8;
    static constexpr uint32_t LinearMipNearest = 0x10;
    static constexpr uint32_t LinearMipLinear = 0x20;
    static constexpr uint32_t MinPoint = 0x100;
    static constexpr uint32_t MinLinear = 0x200;
    static constexpr uint32_t MipPoint = 0x10000;
    static constexpr uint32_t MipLinearFilter = 0x20000;
    static constexpr uint32_t MagPoint = 0x1000000;
    static constexpr uint32_t MagLinear = 0x2000000;
};

// Flags for PrimitiveCaps::textureBlendCaps. The operations of texture stages are reported apart
// from these, in DeviceDesc::textureOpCaps, with bits from TextureOpCapOf.
struct TextureBlendCap {
    static constexpr uint32_t Decal = 0x1;
    static constexpr uint32_t Modulate = 0x2;
    static constexpr uint32_t DecalAlpha = 0x4;
    static constexpr uint32_t ModulateAlpha = 0x8;
    static constexpr uint32_t DecalMask = 0x10;
    static constexpr uint32_t ModulateMask = 0x20;
    static constexpr uint32_t Copy = 0x40;
    static constexpr uint32_t Add = 0x80;
};

struct TextureAddressCap {
    static constexpr uint32_t Wrap = 0x1;
    static constexpr uint32_t Mirror = 0x2;
    static constexpr uint32_t Clamp = 0x4;
    static constexpr uint32_t Border = 0x8;
    // Not an addressing mode: it says that U and V may use different modes.
    static constexpr uint32_t IndependentUv = 0x10;
};

// Stage operation caps hold bit 1 << (op - 1).
inline constexpr uint32_t TextureOpCapOf(uint32_t op) {
    // Operations are numbered from 1 and must not exceed 32: operation 1 gives 0x1 and operation 5
    // gives 0x10. Passing 0 would wrap the subtraction and make the shift undefined.
    return 1u << (op - 1);
}

// Blend caps hold bit 1 << (factor - 1), a factor being one of Blend's.
inline constexpr uint32_t BlendCapOf(uint32_t factor) {
    // The same range of 1 to 32 holds here; factor 3 gives 0x4.
    return 1u << (factor - 1);
}

struct VertexProcessingCap {
    static constexpr uint32_t TexGen = 0x1;
    static constexpr uint32_t MaterialSource7 = 0x2;
    static constexpr uint32_t VertexFog = 0x4;
    static constexpr uint32_t DirectionalLights = 0x8;
    static constexpr uint32_t PositionalLights = 0x10;
    static constexpr uint32_t LocalViewer = 0x20;
};

// Display and depth bit counts a device supports, one bit per depth.
struct BitDepth {
    // The bits run against the depths: the deeper the format, the lower its bit. Test them with a
    // mask and do not compare them by size; 16 and 24 bits together make 0x600.
    static constexpr uint32_t Bits8 = 0x800;
    static constexpr uint32_t Bits16 = 0x400;
    static constexpr uint32_t Bits24 = 0x200;
    static constexpr uint32_t Bits32 = 0x100;
};

// What a device can do with one kind of primitive.
struct PrimitiveCaps {
    uint32_t miscCaps = 0;
    uint32_t rasterCaps = 0;
    uint32_t zCompareCaps = 0;
    // Source and destination factors are kept apart because some factors are valid on the source
    // side only.
    uint32_t srcBlendCaps = 0;
    uint32_t destBlendCaps = 0;
    uint32_t alphaCompareCaps = 0;
    uint32_t shadeCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t textureFilterCaps = 0;
    uint32_t textureBlendCaps = 0;
    uint32_t textureAddressCaps = 0;
    uint32_t stippleWidth = 0;
    uint32_t stippleHeight = 0;

    bool operator==(const PrimitiveCaps&) const = default;
};

// The description of a 3D device.
struct DeviceDesc {
    uint32_t devCaps = 0;
    PrimitiveCaps lineCaps;
    PrimitiveCaps triangleCaps;
    uint32_t renderBitDepths = 0;
    uint32_t zBufferBitDepths = 0;
    uint32_t minTextureWidth = 0;
    uint32_t minTextureHeight = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureRepeat = 0;
    // The longer side divided by the shorter one; a 2048 by 1 texture has a ratio of 2048.
    uint32_t maxTextureAspectRatio = 0;
    uint32_t maxAnisotropy = 0;
    float guardBandLeft = 0.0f;
    float guardBandTop = 0.0f;
    float guardBandRight = 0.0f;
    float guardBandBottom = 0.0f;
    float extentsAdjust = 0.0f;
    uint32_t stencilCaps = 0;
    // The low 16 bits: the most texture-coordinate sets a vertex may have.
    uint32_t fvfCaps = 0;
    uint32_t textureOpCaps = 0;
    // Stages and textures are separate limits, so a device may offer more blend stages than it can
    // sample textures at once.
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    float maxVertexW = 0.0f;
    DeviceId deviceId;
    uint32_t maxUserClipPlanes = 0;
    uint32_t maxVertexBlendMatrices = 0;
    uint32_t vertexProcessingCaps = 0;

    // Compares every field, the nested primitive caps and the id included, so a new member takes
    // part without further work.
    bool operator==(const DeviceDesc&) const = default;
};

} // namespace platform::d3d
