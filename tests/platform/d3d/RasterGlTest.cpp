/*
 * Tests the per-pixel and per-triangle render states by drawing small shapes side by side on one
 * target, reading the target back and comparing chosen pixels with what Direct3D's rules predict.
 * The alpha, blend and depth tests give each combination of states its own cell and restate the
 * rule on the CPU. Their drawing and checking loops must visit the combinations in the same order,
 * because the running cell number is all that ties a pixel to its states.
 */
#include "D3dTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::d3d {
namespace {

using ddraw::PixelLayout;
using testing::ColourNear;
using testing::DeviceTest;
using testing::Quad;
using testing::ScreenVertex;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The stages pass the vertex colour through untouched, so a pixel shows only the effect of the
// state under test. Tests that open another device call UseVertexColours again before they draw.
class RasterTest : public DeviceTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the stage states are set on the device.
        DeviceTest::SetUp();
        UseVertexColours();
    }

    void UseVertexColours() {
        UseScreenDrawing();
        // Colour and alpha straight from the vertices.
        SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
        SetStage(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
        SetStage(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
        SetStage(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    }

    // Fills a 6 by 6 pixel square at the place Cell gives for the index. Drawing the same index
    // twice overlaps exactly, which the depth checks rely on.
    void DrawCell(uint32_t index, uint32_t diffuse, float z = 0.5f) {
        float left = 0.0f;
        float top = 0.0f;
        Cell(index, left, top);
        DrawQuad(Quad(left, top, left + 6, top + 6, diffuse, z));
    }

    // Each comparison against a depth buffer cleared to 0.5, depth writes on and off, and no depth test.
    void ExpectDepthTests();

    // Takes any primitive type, not only single triangles: the shading test sends strips and fans
    // through it. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void DrawTriangle(uint32_t type, const std::vector<ScreenVertex>& vertices) {
        ASSERT_EQ(device_->DrawPrimitive(type, testing::kScreenFvf, vertices.data(),
                                         static_cast<uint32_t>(vertices.size()), 0),
                  Results::Ok);
    }
};

TEST_F(RasterTest, AlphaTestComparesTheAlphaLevelWithTheReference) {
    Set(RenderState::AlphaTestEnable, 1);
    Set(RenderState::AlphaRef, 128);
    Clear(0);
    // One below, equal to and one above the reference of 128, which is enough to tell the eight
    // functions apart.
    const std::array<uint32_t, 3> alphas{127, 128, 129};
    uint32_t cell = 0;
    // Relies on the comparison codes being consecutive from Never to Always. The eight functions
    // with three alphas each fill cells 0 to 23.
    for (uint32_t func = Compare::Never; func <= Compare::Always; ++func) {
        Set(RenderState::AlphaFunc, func);
        for (const uint32_t alpha : alphas) {
            DrawCell(cell++, alpha << 24 | 0xFFFFFF);
        }
    }
    // The font's test: reference 8, greater or equal.
    Set(RenderState::AlphaRef, 8);
    Set(RenderState::AlphaFunc, Compare::GreaterEqual);
    const uint32_t font = cell;
    DrawCell(cell++, 7u << 24 | 0xFFFFFF);
    DrawCell(cell++, 8u << 24 | 0xFFFFFF);
    Set(RenderState::AlphaTestEnable, 0);
    // With the test switched off, even Never and an alpha of 0 must not stop the quad from being
    // drawn.
    Set(RenderState::AlphaFunc, Compare::Never);
    const uint32_t off = cell;
    DrawCell(cell++, 0x00FFFFFF);

    const std::vector<uint32_t> pixels = Pixels();
    // The expected outcome, with the pixel's alpha on the left and the reference on the right:
    // LessEqual passes 127 and 128 and rejects 129.
    const auto passes = [](uint32_t func, int a) {
        const int ref = 128;
        switch (func) {
            case Compare::Never:
                return false;
            case Compare::Less:
                return a < ref;
            case Compare::Equal:
                return a == ref;
            case Compare::LessEqual:
                return a <= ref;
            case Compare::Greater:
                return a > ref;
            case Compare::NotEqual:
                return a != ref;
            case Compare::GreaterEqual:
                return a >= ref;
            default:
                return true;
        }
    };
    // Starts again at the first cell; a rejected quad leaves the cleared 0 behind.
    cell = 0;
    for (uint32_t func = Compare::Never; func <= Compare::Always; ++func) {
        for (const uint32_t alpha : alphas) {
            const uint32_t expected = passes(func, static_cast<int>(alpha)) ? 0xFFFFFFu : 0u;
            EXPECT_EQ(CellPixel(pixels, cell++), expected) << "function " << func << ", alpha " << alpha;
        }
    }
    EXPECT_EQ(CellPixel(pixels, font), 0u);
    EXPECT_EQ(CellPixel(pixels, font + 1), 0xFFFFFFu);
    EXPECT_EQ(CellPixel(pixels, off), 0xFFFFFFu);
}

// Source and destination factors as Direct3D defines them, for one channel; `source` and `dest` are the colours,
// `sourceAlpha` and `destAlpha` their alphas, `alphaChannel` whether the channel is alpha.
float Factor(uint32_t blend, float source, float dest, float sourceAlpha, float destAlpha, bool alphaChannel) {
    switch (blend) {
        case Blend::Zero:
            return 0.0f;
        case Blend::One:
            return 1.0f;
        case Blend::SrcColor:
            return source;
        case Blend::InvSrcColor:
            return 1.0f - source;
        case Blend::SrcAlpha:
            return sourceAlpha;
        case Blend::InvSrcAlpha:
            return 1.0f - sourceAlpha;
        case Blend::DestAlpha:
            return destAlpha;
        case Blend::InvDestAlpha:
            return 1.0f - destAlpha;
        case Blend::DestColor:
            return dest;
        case Blend::InvDestColor:
            return 1.0f - dest;
        case Blend::SrcAlphaSat:
            // With a source alpha of 0.35 and a destination alpha of 0.63 the colour factor is
            // min(0.35, 0.37) = 0.35. On a target without alpha the destination counts as 1, which
            // makes the factor 0.
            return alphaChannel ? 1.0f : std::min(sourceAlpha, 1.0f - destAlpha);
        default:
            return 0.0f;
    }
}

// Computes the expected ARGB pixel one 8-bit channel at a time: scale to 0..1, multiply source and
// destination by their factors, add, clamp and round back.
uint32_t Blended(uint32_t sourceBlend, uint32_t destBlend, uint32_t source, uint32_t dest, bool destHasAlpha) {
    // The two Both modes set both factors and ignore the destination blend passed in. The
    // direction is noted in `inverse` first, because sourceBlend is overwritten on the next line.
    if (sourceBlend == Blend::BothSrcAlpha || sourceBlend == Blend::BothInvSrcAlpha) {
        const bool inverse = sourceBlend == Blend::BothInvSrcAlpha;
        sourceBlend = inverse ? Blend::InvSrcAlpha : Blend::SrcAlpha;
        destBlend = inverse ? Blend::SrcAlpha : Blend::InvSrcAlpha;
    }
    const float sourceAlpha = static_cast<float>(source >> 24) / 255.0f;
    // A target without alpha blends as if its alpha were 1, whatever the top byte of dest holds.
    const float destAlpha = destHasAlpha ? static_cast<float>(dest >> 24) / 255.0f : 1.0f;
    uint32_t result = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const bool alphaChannel = shift == 24;
        const float s = static_cast<float>((source >> shift) & 0xFF) / 255.0f;
        const float d = alphaChannel ? destAlpha : static_cast<float>((dest >> shift) & 0xFF) / 255.0f;
        const float value = s * Factor(sourceBlend, s, d, sourceAlpha, destAlpha, alphaChannel) +
                            d * Factor(destBlend, s, d, sourceAlpha, destAlpha, alphaChannel);
        // The clamp matters for sums above white: with both factors One, the blue channels 250 and
        // 50 give 300, which must stay at 255 and not spill into the next channel.
        result |= static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)) << shift;
    }
    return result;
}

TEST_F(RasterTest, EveryBlendPairMixesSourceAndDestinationAsDefined) {
    // The channels differ from each other within each colour, so swapped channels or factors show
    // up in the result.
    constexpr uint32_t kSource = 0x5A6496FA;
    constexpr uint32_t kDest = 0xA0C86432;
    for (const PixelLayout layout : {PixelLayout::A8R8G8B8, PixelLayout::X8R8G8B8}) {
        const bool destHasAlpha = layout == PixelLayout::A8R8G8B8;
        // A fatal failure inside OpenDevice returns only from OpenDevice, so the macro is needed
        // to end the test here. The new device then gets its states from scratch.
        ASSERT_NO_FATAL_FAILURE(OpenDevice(layout, std::nullopt));
        UseVertexColours();
        Set(RenderState::AlphaBlendEnable, 1);
        Clear(kDest);
        uint32_t cell = 0;
        // Thirteen source modes, including the two Both modes, with eleven destination modes each
        // make 143 cells. The Both modes are left out as destinations.
        for (uint32_t source = Blend::Zero; source <= Blend::BothInvSrcAlpha; ++source) {
            for (uint32_t dest = Blend::Zero; dest <= Blend::SrcAlphaSat; ++dest) {
                Set(RenderState::SrcBlend, source);
                Set(RenderState::DestBlend, dest);
                DrawCell(cell++, kSource);
            }
        }
        const std::vector<uint32_t> pixels = Pixels();
        cell = 0;
        for (uint32_t source = Blend::Zero; source <= Blend::BothInvSrcAlpha; ++source) {
            for (uint32_t dest = Blend::Zero; dest <= Blend::SrcAlphaSat; ++dest) {
                const uint32_t expected = Blended(source, dest, kSource, kDest, destHasAlpha);
                // One step of tolerance per channel leaves room for rounding in the blending
                // hardware.
                EXPECT_TRUE(ColourNear(CellPixel(pixels, cell++), expected, 1, destHasAlpha))
                    << "source " << source << ", destination " << dest << (destHasAlpha ? "" : " without alpha");
            }
        }
    }
    // Hand-worked checks of the table above: source alpha over the destination, and additive.
    EXPECT_EQ(Blended(Blend::SrcAlpha, Blend::InvSrcAlpha, kSource, kDest, true) & 0xFFFFFF, 0xA57679u);
    EXPECT_EQ(Blended(Blend::SrcAlpha, Blend::One, kSource, kDest, true) & 0xFFFFFF, 0xEB998Au);
}

TEST_F(RasterTest, DepthTestComparesAndWritesOnlyWhenAsked) {
    // Both depth layouts must give the same results, although they store depth with different
    // precision.
    for (const PixelLayout depth : {PixelLayout::X8D24, PixelLayout::D16}) {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(PixelLayout::X8R8G8B8, depth));
        UseVertexColours();
        ExpectDepthTests();
    }
}

void RasterTest::ExpectDepthTests() {
    Set(RenderState::ZEnable, 1);
    // Everything below is judged against this 0.5. In the first loop each cell is drawn once, so
    // no quad there is compared with depth written by another.
    Clear(0, 0.5f);
    // All three values are exact in binary, so the expected result may compare floats with ==. The
    // drawn 0.5 must also reach the same stored value as the cleared one for Equal to pass.
    const std::array<float, 3> depths{0.25f, 0.5f, 0.75f};
    uint32_t cell = 0;
    for (uint32_t func = Compare::Never; func <= Compare::Always; ++func) {
        Set(RenderState::ZFunc, func);
        for (const float z : depths) {
            DrawCell(cell++, kWhite, z);
        }
    }
    Set(RenderState::ZFunc, Compare::Less);
    // A near quad that does not write depth leaves a farther one to pass; one that writes hides it.
    const uint32_t unwritten = cell++;
    Set(RenderState::ZWriteEnable, 0);
    DrawCell(unwritten, 0xFFFF0000, 0.25f);
    Set(RenderState::ZWriteEnable, 1);
    // The buffer still holds 0.5 here, so 0.4 passes Less and green replaces red.
    DrawCell(unwritten, 0xFF00FF00, 0.4f);
    const uint32_t written = cell++;
    DrawCell(written, 0xFFFF0000, 0.25f);
    // This time the red quad stored 0.25, so 0.4 fails Less and red stays.
    DrawCell(written, 0xFF00FF00, 0.4f);
    // Without the test everything is drawn, behind or not.
    const uint32_t disabled = cell++;
    Set(RenderState::ZEnable, 0);
    // A depth of 0.9 would fail Less against 0.5, so blue can appear only if the test is really
    // off.
    DrawCell(disabled, 0xFF0000FF, 0.9f);

    const std::vector<uint32_t> pixels = Pixels();
    const auto passes = [](uint32_t func, float z) {
        switch (func) {
            case Compare::Never:
                return false;
            case Compare::Less:
                return z < 0.5f;
            case Compare::Equal:
                return z == 0.5f;
            case Compare::LessEqual:
                return z <= 0.5f;
            case Compare::Greater:
                return z > 0.5f;
            case Compare::NotEqual:
                return z != 0.5f;
            case Compare::GreaterEqual:
                return z >= 0.5f;
            default:
                return true;
        }
    };
    cell = 0;
    for (uint32_t func = Compare::Never; func <= Compare::Always; ++func) {
        for (const float z : depths) {
            EXPECT_EQ(CellPixel(pixels, cell++), passes(func, z) ? 0xFFFFFFu : 0u)
                << "function " << func << ", z " << z;
        }
    }
    EXPECT_EQ(CellPixel(pixels, unwritten), 0x00FF00u);
    EXPECT_EQ(CellPixel(pixels, written), 0xFF0000u);
    EXPECT_EQ(CellPixel(pixels, disabled), 0x0000FFu);
}

TEST_F(RasterTest, CullingDropsTrianglesByTheirWindingOnTheScreen) {
    Clear(0);
    // Screen triangles: (x, y) going right then down-left is clockwise with y pointing down.
    const auto screen = [](float x, float y, bool clockwise) {
        const ScreenVertex a{x, y, 0.5f, 1.0f, kWhite, 0, 0};
        const ScreenVertex b{x + 12, y, 0.5f, 1.0f, kWhite, 0, 0};
        const ScreenVertex c{x, y + 12, 0.5f, 1.0f, kWhite, 0, 0};
        return clockwise ? std::vector<ScreenVertex>{a, b, c} : std::vector<ScreenVertex>{a, c, b};
    };
    // The same triangles through the transforms: identity matrices map x and y from -1..1 onto the target, y up.
    struct Position {
        float x, y, z;
        uint32_t diffuse;
    };
    const auto world = [](float x, float y, bool clockwise) {
        // Turns target pixels into clip space on a 128-pixel target: pixel 4 becomes x = -0.9375
        // and y = 0.9375. Because y is flipped here and flipped back on the way to the screen, the
        // winding seen there stays as named.
        const auto at = [](float px, float py) { return Position{px / 64.0f - 1.0f, 1.0f - py / 64.0f, 0.5f, kWhite}; };
        const Position a = at(x, y);
        const Position b = at(x + 12, y);
        const Position c = at(x, y + 12);
        return clockwise ? std::vector<Position>{a, b, c} : std::vector<Position>{a, c, b};
    };
    const std::array<uint32_t, 3> modes{Cull::None, Cull::Clockwise, Cull::CounterClockwise};
    for (size_t m = 0; m < modes.size(); ++m) {
        Set(RenderState::CullMode, modes[m]);
        // One row for each cull mode, at y = 4, 24 and 44, with the screen pair on the left and
        // the transformed pair on the right.
        const float row = 4.0f + 20.0f * static_cast<float>(m);
        DrawTriangle(PrimitiveType::TriangleList, screen(4, row, true));
        DrawTriangle(PrimitiveType::TriangleList, screen(24, row, false));
        for (const bool clockwise : {true, false}) {
            const std::vector<Position> triangle = world(clockwise ? 64.0f : 84.0f, row, clockwise);
            ASSERT_EQ(
                device_->DrawPrimitive(PrimitiveType::TriangleList, Fvf::Xyz | Fvf::Diffuse, triangle.data(), 3, 0),
                Results::Ok);
        }
    }
    const std::vector<uint32_t> pixels = Pixels();
    for (size_t m = 0; m < modes.size(); ++m) {
        // Samples lie 3 pixels right of and below each triangle's square corner, well inside its
        // 12-pixel sides.
        const uint32_t row = 7 + 20 * static_cast<uint32_t>(m);
        // A cull mode names the winding it drops, so clockwise triangles survive None and
        // CounterClockwise.
        const bool keepClockwise = modes[m] != Cull::Clockwise;
        const bool keepCounter = modes[m] != Cull::CounterClockwise;
        EXPECT_EQ(At(pixels, 7, row), keepClockwise ? 0xFFFFFFu : 0u) << "screen, mode " << modes[m];
        EXPECT_EQ(At(pixels, 27, row), keepCounter ? 0xFFFFFFu : 0u) << "screen, mode " << modes[m];
        EXPECT_EQ(At(pixels, 67, row), keepClockwise ? 0xFFFFFFu : 0u) << "transformed, mode " << modes[m];
        EXPECT_EQ(At(pixels, 87, row), keepCounter ? 0xFFFFFFu : 0u) << "transformed, mode " << modes[m];
    }
}

TEST_F(RasterTest, FlatShadingTakesEachTrianglesFirstVertexAndGouraudBlends) {
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kGreen = 0xFF00FF00;
    constexpr uint32_t kBlue = 0xFF0000FF;
    const auto v = [](float x, float y, uint32_t colour) { return ScreenVertex{x, y, 0.5f, 1.0f, colour, 0, 0}; };
    Clear(0);
    for (const uint32_t shade : {Shade::Flat, Shade::Gouraud}) {
        Set(RenderState::ShadeMode, shade);
        // Flat shapes go in the upper half and the same shapes with Gouraud shading in the lower
        // half, 64 pixels down.
        const float y = shade == Shade::Flat ? 0.0f : 64.0f;
        DrawTriangle(PrimitiveType::TriangleList, {v(10, y + 10, kRed), v(40, y + 10, kGreen), v(10, y + 40, kBlue)});
        // Strip triangles (0, 1, 2) and (1, 2, 3): the second is flat in vertex 1's colour.
        DrawTriangle(PrimitiveType::TriangleStrip,
                     {v(50, y + 10, kRed), v(50, y + 30, kGreen), v(70, y + 10, kBlue), v(70, y + 30, kWhite)});
        // Fan triangles (0, 1, 2) and (0, 2, 3): flat in vertex 1's and vertex 2's colour.
        DrawTriangle(PrimitiveType::TriangleFan,
                     {v(80, y + 10, kWhite), v(100, y + 10, kRed), v(100, y + 30, kGreen), v(80, y + 30, kBlue)});
    }
    const std::vector<uint32_t> pixels = Pixels();
    // One sample near each corner of the list triangle: all must be red, the first vertex's
    // colour, even beside the green and blue corners.
    for (const auto& [x, y] : {std::pair{12u, 12u}, std::pair{30u, 14u}, std::pair{13u, 30u}}) {
        EXPECT_EQ(At(pixels, x, y), 0xFF0000u) << x << "," << y;
    }
    // The strip is sampled on both sides of its diagonal, first the triangle led by red vertex 0,
    // then the one led by green vertex 1. The fan's two samples follow in the same way.
    EXPECT_EQ(At(pixels, 53, 13), 0xFF0000u);
    EXPECT_EQ(At(pixels, 67, 27), 0x00FF00u);
    EXPECT_EQ(At(pixels, 97, 13), 0xFF0000u);
    EXPECT_EQ(At(pixels, 83, 27), 0x00FF00u);
    // Gouraud: the colours meet in the middle and stay near their own corner.
    EXPECT_TRUE(ColourNear(At(pixels, 20, 84), 0x555555, 12));
    // One pixel in from the red corner on both axes, green and blue weigh 1/30 each. Red is then
    // about 238, 17 short of full, which the tolerance of 24 allows.
    EXPECT_TRUE(ColourNear(At(pixels, 11, 75), 0xFF0000, 24));
    EXPECT_TRUE(ColourNear(At(pixels, 38, 75), 0x00FF00, 24));
}

} // namespace
} // namespace platform::d3d
