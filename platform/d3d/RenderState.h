/*
 * Names the numbers for render states and for the values some of them take. They are plain
 * uint32_t constants, not enums, so a caller's number can be stored and read back without a cast,
 * even when it has no name here. RasterStateOf and ShaderConstants::Update look states up by these
 * numbers and turn the values into OpenGL settings and shader constants. Since callers pass the
 * numbers themselves, changing one changes the meaning of existing calls.
 */
#pragma once

#include <cstdint>

namespace platform::d3d {

// Render-state numbers, as callers pass them. Every number below the store's size can be set and read back; the
// ones named here are those the device draws by.
struct RenderState {
    static constexpr uint32_t TexturePerspective = 4;
    // Takes a ZBufferType value. It has an effect only when the target has a depth surface
    // attached.
    static constexpr uint32_t ZEnable = 7;
    static constexpr uint32_t FillMode = 8;
    static constexpr uint32_t ShadeMode = 9;
    static constexpr uint32_t LinePattern = 10;
    // Any value but 0 turns depth writes on.
    static constexpr uint32_t ZWriteEnable = 14;
    static constexpr uint32_t AlphaTestEnable = 15;
    static constexpr uint32_t LastPixel = 16;
    // Takes a Blend value, as DestBlend does. Both are translated even while AlphaBlendEnable is
    // 0, but blend nothing then.
    static constexpr uint32_t SrcBlend = 19;
    static constexpr uint32_t DestBlend = 20;
    static constexpr uint32_t CullMode = 22;
    static constexpr uint32_t ZFunc = 23;
    // Reaches the shader constants as a float of the same size: 128 becomes 128.0, not a fraction
    // of 255.
    static constexpr uint32_t AlphaRef = 24;
    static constexpr uint32_t AlphaFunc = 25;
    static constexpr uint32_t DitherEnable = 26;
    static constexpr uint32_t AlphaBlendEnable = 27;
    static constexpr uint32_t FogEnable = 28;
    static constexpr uint32_t SpecularEnable = 29;
    static constexpr uint32_t ZVisible = 30;
    static constexpr uint32_t StippledAlpha = 33;
    // A packed ARGB colour, unpacked with Color::FromArgb like TextureFactor and Ambient.
    static constexpr uint32_t FogColor = 34;
    static constexpr uint32_t FogTableMode = 35;
    // Fog start, end and density hold the bits of a float.
    static constexpr uint32_t FogStart = 36;
    // Read with RenderStateFloat: the bits 0x3F800000 mean 1.0, whereas the integer 1 would be a
    // tiny fraction.
    static constexpr uint32_t FogEnd = 37;
    static constexpr uint32_t FogDensity = 38;
    static constexpr uint32_t EdgeAntialias = 40;
    static constexpr uint32_t ColorKeyEnable = 41;
    static constexpr uint32_t ZBias = 47;
    static constexpr uint32_t RangeFogEnable = 48;
    // The renderer keeps OpenGL's stencil test off while drawing, whatever the stencil states
    // hold.
    static constexpr uint32_t StencilEnable = 52;
    static constexpr uint32_t StencilFail = 53;
    static constexpr uint32_t StencilZFail = 54;
    static constexpr uint32_t StencilPass = 55;
    static constexpr uint32_t StencilFunc = 56;
    static constexpr uint32_t StencilRef = 57;
    static constexpr uint32_t StencilMask = 58;
    static constexpr uint32_t StencilWriteMask = 59;
    static constexpr uint32_t TextureFactor = 60;
    static constexpr uint32_t Wrap0 = 128;
    static constexpr uint32_t Clipping = 136;
    static constexpr uint32_t Lighting = 137;
    static constexpr uint32_t Extents = 138;
    static constexpr uint32_t Ambient = 139;
    static constexpr uint32_t FogVertexMode = 140;
    static constexpr uint32_t ColorVertex = 141;
    static constexpr uint32_t LocalViewer = 142;
    static constexpr uint32_t NormalizeNormals = 143;
    static constexpr uint32_t ColorKeyBlendEnable = 144;
    static constexpr uint32_t DiffuseMaterialSource = 145;
    static constexpr uint32_t SpecularMaterialSource = 146;
    static constexpr uint32_t AmbientMaterialSource = 147;
    static constexpr uint32_t EmissiveMaterialSource = 148;
    static constexpr uint32_t VertexBlend = 151;
    static constexpr uint32_t ClipPlaneEnable = 152;

    // Numbers from 0 to Count - 1 are kept.
    static constexpr uint32_t Count = 256;
};

// Comparisons for the z test and the alpha test.
struct Compare {
    // CompareOf has cases for the values 1 to 7 and treats any other as Always.
    static constexpr uint32_t Never = 1;
    static constexpr uint32_t Less = 2;
    static constexpr uint32_t Equal = 3;
    static constexpr uint32_t LessEqual = 4;
    static constexpr uint32_t Greater = 5;
    static constexpr uint32_t NotEqual = 6;
    static constexpr uint32_t GreaterEqual = 7;
    static constexpr uint32_t Always = 8;
};

// Factors for both sides of the blend. BlendFactorOf uses these as case labels, so two with the
// same value would not compile there.
struct Blend {
    static constexpr uint32_t Zero = 1;
    static constexpr uint32_t One = 2;
    static constexpr uint32_t SrcColor = 3;
    static constexpr uint32_t InvSrcColor = 4;
    static constexpr uint32_t SrcAlpha = 5;
    static constexpr uint32_t InvSrcAlpha = 6;
    static constexpr uint32_t DestAlpha = 7;
    static constexpr uint32_t InvDestAlpha = 8;
    static constexpr uint32_t DestColor = 9;
    static constexpr uint32_t InvDestColor = 10;
    // OpenGL's matching factor is the smaller of source alpha and one minus destination alpha for
    // colour, and 1 for alpha.
    static constexpr uint32_t SrcAlphaSat = 11;
    // As a source factor these two also set the destination factor, to the inverse of the source's.
    static constexpr uint32_t BothSrcAlpha = 12;
    // A source alpha of 0.25 weighs the source by 0.75 and the destination by 0.25.
    static constexpr uint32_t BothInvSrcAlpha = 13;
};

// Which triangles are dropped, by their winding on the screen (y down).
struct Cull {
    // Drops nothing, and neither does a number not named here.
    static constexpr uint32_t None = 1;
    static constexpr uint32_t Clockwise = 2;
    static constexpr uint32_t CounterClockwise = 3;
};

struct Shade {
    static constexpr uint32_t Flat = 1;
    static constexpr uint32_t Gouraud = 2;
    static constexpr uint32_t Phong = 3;
};

// How triangles are filled; points and lines are drawn the same under each. An unknown number
// fills like Solid.
struct Fill {
    static constexpr uint32_t Point = 1;
    static constexpr uint32_t Wireframe = 2;
    static constexpr uint32_t Solid = 3;
};

struct FogMode {
    // Zero here, where the blend, compare, cull, shade and fill values start at 1.
    static constexpr uint32_t None = 0;
    static constexpr uint32_t Exp = 1;
    static constexpr uint32_t Exp2 = 2;
    static constexpr uint32_t Linear = 3;
};

// Where lighting takes a material colour from.
struct MaterialSource {
    static constexpr uint32_t Material = 0;
    static constexpr uint32_t Color1 = 1;
    static constexpr uint32_t Color2 = 2;
};

// The z test is on for every value but False, so UseW and True give the same raster state.
struct ZBufferType {
    static constexpr uint32_t False = 0;
    static constexpr uint32_t True = 1;
    static constexpr uint32_t UseW = 2;
};

struct StencilOp {
    static constexpr uint32_t Keep = 1;
};

} // namespace platform::d3d
