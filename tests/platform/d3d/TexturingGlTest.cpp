/*
 * Draws textured quads on a device and compares the pixels read back with values worked out by
 * hand. The tests cover texel placement, perspective, address modes, mip levels, the stage
 * operations and a second stage with its own coordinates. Each follows one path: prepare screen
 * drawing, bind a texture, set the stages, clear, draw, read back. A draw uses the states in force
 * when it is made, so states are set before their quad, and quads that differ in state go to
 * separate places so that one read-back can judge them together.
 */
#include "D3dTestSupport.h"

#include <gtest/gtest.h>

namespace platform::d3d {
namespace {

using ddraw::PixelLayout;
using ddraw::Ref;
using ddraw::Surface;
using testing::ColourNear;
using testing::DeviceTest;
using testing::Quad;

class TexturingTest : public DeviceTest {};

TEST_F(TexturingTest, ScreenQuadMapsEveryTexelOntoOnePixel) {
    UseScreenDrawing();
    // Distinct texels, so that any blend of neighbours shows.
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i) {
        // Red rises, green falls and blue rises slowly with the index, so each texel has its own
        // colour: texel 5 is (80, 175, 35), or 0xFF50AF23.
        texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7));
    }
    Ref<Surface> texture = MakeTexture(4, 4, texels);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Texture);
    SetStage(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    Clear(0x00000000);
    // Point filtering at (8, 8); linear filtering at (20, 8) must read the same texels exactly.
    DrawQuad(Quad(8, 8, 12, 12, 0xFFFFFFFF));
    SetStage(0, TextureStageState::MagFilter, MagFilter::Linear);
    SetStage(0, TextureStageState::MinFilter, MinFilter::Linear);
    // At one texel per pixel, linear filtering returns a texel unmixed only when the sample falls
    // on its centre. A shift of half a pixel would blend neighbours here, while point filtering
    // could hide it.
    DrawQuad(Quad(20, 8, 24, 12, 0xFFFFFFFF));
    const std::vector<uint32_t> pixels = Pixels();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            const uint32_t texel = texels[y * 4 + x] & 0xFFFFFF;
            EXPECT_EQ(At(pixels, 8 + x, 8 + y), texel) << x << "," << y;
            EXPECT_EQ(At(pixels, 20 + x, 8 + y), texel) << x << "," << y;
        }
    }
    // Nothing outside the quads.
    for (uint32_t i = 7; i <= 12; ++i) {
        // The loop walks the ring of pixels around the first quad, which covers 8 to 11 on both
        // axes. Starting at 7 and ending at 12 takes in the four corners too.
        EXPECT_EQ(At(pixels, 7, i), 0u);
        EXPECT_EQ(At(pixels, 12, i), 0u);
        EXPECT_EQ(At(pixels, i, 7), 0u);
        EXPECT_EQ(At(pixels, i, 12), 0u);
    }
}

// A screen quad whose right edge is three times as far (rhw 1/3): coordinates follow the perspective, unless
// perspective correction is off.
TEST_F(TexturingTest, ScreenVerticesInterpolateThroughTheirReciprocalW) {
    UseScreenDrawing();
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i) {
        // Texel i is a grey whose channels are all i * 16, so the first hex digit of a pixel names
        // the texel it came from: 0x303030 is texel 3.
        texels.push_back(0xFF000000 | i * 0x101010);
    }
    Ref<Surface> texture = MakeTexture(16, 1, texels);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Texture);
    Clear(0);
    for (const uint32_t perspective : {1u, 0u}) {
        Set(RenderState::TexturePerspective, perspective);
        std::vector<testing::ScreenVertex> quad = Quad(0, 0, 64, 8, 0xFFFFFFFF);
        for (testing::ScreenVertex& vertex : quad) {
            // The quad without perspective goes 16 pixels lower, to rows 16 to 23, so both survive
            // in one image; rows 4 and 20 are read below.
            vertex.y += perspective != 0 ? 0.0f : 16.0f;
            // The two corners with u = 1 form the right edge. Their w is 3 against 1 on the left,
            // so u runs slowly at first and catches up near the right.
            vertex.rhw = vertex.u > 0.5f ? 1.0f / 3.0f : 1.0f;
            // The texture is one row high, so v stays at the middle of that row.
            vertex.v = 0.5f;
        }
        DrawQuad(quad);
    }
    // Pixel 31 lies at t = 31.5 / 64 across the screen: u = (t / 3) / ((1 - t) + t / 3) = 0.244, texel 3; drawn
    // without perspective u = t, texel 7. Pixel 47: u = 0.490, texel 7; without perspective texel 11.
    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 31, 4), 0x303030u);
    EXPECT_EQ(At(pixels, 47, 4), 0x707070u);
    EXPECT_EQ(At(pixels, 31, 20), 0x707070u);
    EXPECT_EQ(At(pixels, 47, 20), 0xB0B0B0u);
}

TEST_F(TexturingTest, AddressModesRepeatMirrorClampOrBorderEachAxisAndMipFiltersPickTheirLevel) {
    UseScreenDrawing();
    using TS = TextureStageState;
    constexpr uint32_t A = 0xFF0000;
    constexpr uint32_t B = 0x00FF00;
    constexpr uint32_t C = 0x0000FF;
    constexpr uint32_t D = 0xFFFFFF;
    constexpr uint32_t kBorder = 0xFFFF00;
    Ref<Surface> texture = MakeTexture(2, 2, {0xFF000000 | A, 0xFF000000 | B, 0xFF000000 | C, 0xFF000000 | D});
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    SetStage(0, TS::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TS::ColorArg1, TextureArg::Texture);
    SetStage(0, TS::BorderColor, 0xFF000000 | kBorder);
    Clear(0);
    // 12 pixels across u from -1 to 2 along row 0 of the texture; then 12 pixels down v from -1 to 2 along
    // column 0.
    const auto draw = [&](float left, float top, bool across) {
        std::vector<testing::ScreenVertex> quad = Quad(left, top, left + 12, top + 12, 0xFFFFFFFF);
        for (testing::ScreenVertex& vertex : quad) {
            // Stretches 0 to 1 into -1 to 2. Twelve pixels then span three repeats, four pixels to
            // a repeat and two to a texel. Pixel 0 samples (0.5 / 12) * 3 - 1 = -0.875: wrapping
            // gives 0.125, the first texel, and mirroring gives 0.875, the second.
            const float along = (across ? vertex.u : vertex.v) * 3.0f - 1.0f;
            vertex.u = across ? along : 0.25f;
            // The other coordinate stays at 0.25, the centre of the first of two texels, so that
            // it never leaves the texture and its address mode cannot show.
            vertex.v = across ? 0.25f : along;
        }
        DrawQuad(quad);
    };
    const uint32_t modes[] = {TextureAddress::Wrap, TextureAddress::Mirror, TextureAddress::Clamp,
                              TextureAddress::Border};
    for (uint32_t i = 0; i < 4; ++i) {
        SetStage(0, TS::Address, modes[i]);
        // Each mode gets a band of its own, 16 rows apart and 12 rows high.
        draw(0, static_cast<float>(i * 16), true);
    }
    // Independent axes: u borders, v mirrors.
    SetStage(0, TS::AddressU, TextureAddress::Border);
    // With u fixed inside the texture the border colour must not appear. Yellow pixels in this
    // column would mean that v had taken the mode of u.
    SetStage(0, TS::AddressV, TextureAddress::Mirror);
    draw(32, 0, false);

    // A chain of three levels, red, green and blue: a 4 x 4 texture drawn onto one pixel takes level 2 with mip
    // filtering, level 0 without.
    ddraw::SurfaceDesc desc =
        ddraw::testing::Describe(4, 4, PixelLayout::A8R8G8B8,
                                 ddraw::SurfaceCap::Texture | ddraw::SurfaceCap::MipMap | ddraw::SurfaceCap::Complex);
    desc.flags |= ddraw::DescFlag::MipMapCount;
    desc.mipMapCount = 3;
    Ref<Surface> chain;
    ASSERT_EQ(directDraw_->CreateSurface(desc, chain), Results::Ok);
    Ref<Surface> level = chain;
    for (const uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        ddraw::SurfaceDesc levelDesc;
        ASSERT_EQ(level->GetSurfaceDesc(levelDesc), Results::Ok);
        // The fill takes its size from the level itself: 16 texels, then 4, then 1. A buffer sized
        // for the top level would not fit the others.
        ddraw::testing::WriteAll(*level, std::vector<uint32_t>(levelDesc.width * levelDesc.height, colour));
        Ref<Surface> next;
        // The result is not checked, because the last level has no further one to give. An empty
        // next does no harm there: the loop ends after the third colour, before level is used
        // again.
        level->GetAttachedSurface({ddraw::SurfaceCap::MipMap}, next);
        level = next;
    }
    ASSERT_EQ(device_->SetTexture(0, chain.Get()), Results::Ok);
    // Undoes the border and mirror modes left by the last draw.
    SetStage(0, TS::Address, TextureAddress::Wrap);
    for (const uint32_t mip : {MipFilter::None, MipFilter::Point}) {
        SetStage(0, TS::MipFilter, mip);
        // Four texels fall on one pixel along each axis, and log2(4) = 2 picks level 2, which is
        // blue. Without mip filtering the red top level is read. The two pixels lie apart so that
        // both can be checked.
        const float x = mip == MipFilter::None ? 60.0f : 62.0f;
        DrawQuad(Quad(x, 60, x + 1, 61, 0xFFFFFFFF));
    }

    const std::vector<uint32_t> pixels = Pixels();
    const uint32_t b = kBorder;
    const std::vector<uint32_t> expected[] = {
        {A, A, B, B, A, A, B, B, A, A, B, B}, // wrap
        {B, B, A, A, A, A, B, B, B, B, A, A}, // mirror
        {A, A, A, A, A, A, B, B, B, B, B, B}, // clamp
        {b, b, b, b, A, A, B, B, b, b, b, b}, // border
    };
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t x = 0; x < 12; ++x) {
            EXPECT_EQ(At(pixels, x, i * 16 + 4), expected[i][x]) << "mode " << modes[i] << ", pixel " << x;
        }
    }
    const std::vector<uint32_t> mirroredColumn{C, C, A, A, A, A, C, C, C, C, A, A};
    for (uint32_t y = 0; y < 12; ++y) {
        EXPECT_EQ(At(pixels, 36, y), mirroredColumn[y]) << "pixel " << y;
    }
    EXPECT_EQ(At(pixels, 60, 60), 0xFF0000u);
    EXPECT_EQ(At(pixels, 62, 60), 0x0000FFu);
}

// The colour and alpha cascade on a target with alpha, with diffuse D = (128, 64, 128, 192), texture
// T = (64, 255, 128, 32), texture factor F = (192, 16, 32, 48) and specular S = (0, 48, 48, 48) as ARGB.
constexpr uint32_t kDiffuse = 0x804080C0;
constexpr uint32_t kTexel = 0x40FF8020;
constexpr uint32_t kFactor = 0xC0102030;
constexpr uint32_t kSpecular = 0x00303030;

// One setting of stage 0 and the ARGB colour it has to produce from the four constants above. The
// name is what a failed check prints.
struct StageCase {
    const char* name;
    uint32_t colorOp;
    uint32_t colorArg1;
    uint32_t colorArg2;
    uint32_t alphaOp;
    uint32_t alphaArg1;
    uint32_t alphaArg2;
    uint32_t expected;
};

constexpr uint32_t T = TextureArg::Texture;
constexpr uint32_t D = TextureArg::Diffuse;

// Three rows traced: modulate gives red 255 * 64 / 255 = 64 and alpha 64 * 128 / 255 = 32, hence
// 0x20404018. Subtract gives red 255 - 64 = 191, while the other channels fall below zero and
// clamp to 0. Blend texture alpha weighs T by 64 / 255 and D by the rest, so red is 64 + 48 = 112,
// or 0x70. The dot product also fills alpha: its row expects 0x80 although its alpha operation
// selects the texture's 0x40.
const StageCase kStageCases[] = {
    {"select texture", TextureOp::SelectArg1, T, D, TextureOp::SelectArg1, T, D, 0x40FF8020},
    {"select diffuse", TextureOp::SelectArg2, T, D, TextureOp::SelectArg2, T, D, 0x804080C0},
    {"modulate", TextureOp::Modulate, T, D, TextureOp::Modulate, T, D, 0x20404018},
    {"modulate 2x", TextureOp::Modulate2x, T, D, TextureOp::Modulate2x, T, D, 0x40808030},
    {"modulate 4x", TextureOp::Modulate4x, T, D, TextureOp::Modulate4x, T, D, 0x80FFFF60},
    {"add", TextureOp::Add, T, D, TextureOp::Add, T, D, 0xC0FFFFE0},
    {"add signed", TextureOp::AddSigned, T, D, TextureOp::AddSigned, T, D, 0x40BF8060},
    {"add signed 2x", TextureOp::AddSigned2x, T, D, TextureOp::AddSigned2x, T, D, 0x81FFFFC1},
    {"subtract", TextureOp::Subtract, T, D, TextureOp::Subtract, T, D, 0x00BF0000},
    {"add smooth", TextureOp::AddSmooth, T, D, TextureOp::AddSmooth, T, D, 0xA0FFC0C8},
    {"blend diffuse alpha", TextureOp::BlendDiffuseAlpha, T, D, TextureOp::BlendDiffuseAlpha, T, D, 0x60A08070},
    {"blend texture alpha", TextureOp::BlendTextureAlpha, T, D, TextureOp::BlendTextureAlpha, T, D, 0x70708098},
    {"blend factor alpha", TextureOp::BlendFactorAlpha, T, D, TextureOp::BlendFactorAlpha, T, D, 0x50D08048},
    {"blend premultiplied", TextureOp::BlendTextureAlphaPm, T, D, TextureOp::BlendTextureAlphaPm, T, D, 0xA0FFE0B0},
    {"modulate alpha add colour", TextureOp::ModulateAlphaAddColor, T, D, TextureOp::SelectArg1, T, D, 0x40FFA050},
    {"modulate colour add alpha", TextureOp::ModulateColorAddAlpha, T, D, TextureOp::SelectArg1, T, D, 0x40808058},
    {"modulate inverse alpha add colour", TextureOp::ModulateInvAlphaAddColor, T, D, TextureOp::SelectArg1, T, D,
     0x40FFE0B0},
    {"modulate inverse colour add alpha", TextureOp::ModulateInvColorAddAlpha, T, D, TextureOp::SelectArg1, T, D,
     0x404080E8},
    {"dot product", TextureOp::DotProduct3, D, D, TextureOp::SelectArg1, T, D, 0x80808080},
    {"complement", TextureOp::SelectArg1, T | TextureArg::Complement, D, TextureOp::SelectArg1,
     T | TextureArg::Complement, D, 0xBF007FDF},
    {"alpha replicate", TextureOp::SelectArg1, D | TextureArg::AlphaReplicate, D, TextureOp::SelectArg1, D, D,
     0x80808080},
    {"texture factor", TextureOp::SelectArg1, TextureArg::TFactor, D, TextureOp::SelectArg1, TextureArg::TFactor, D,
     0xC0102030},
    {"specular", TextureOp::SelectArg1, TextureArg::Specular, D, TextureOp::SelectArg1, TextureArg::Specular, D,
     0x00303030},
    {"current is diffuse in stage 0", TextureOp::SelectArg1, TextureArg::Current, D, TextureOp::SelectArg1,
     TextureArg::Current, D, 0x804080C0},
    {"disabled stage 0 gives diffuse", TextureOp::Disable, T, D, TextureOp::SelectArg1, T, D, 0x804080C0},
    {"disabled alpha keeps diffuse alpha", TextureOp::SelectArg1, T, D, TextureOp::Disable, T, D, 0x80FF8020},
};

TEST_F(TexturingTest, EveryStageOperationAndArgumentGivesItsColourAndAlpha) {
    // The target needs an alpha channel, or the alpha half of each case could not be read back.
    // The wrapper stops the test if opening fails, since a fatal failure inside a helper only
    // leaves that helper.
    ASSERT_NO_FATAL_FAILURE(OpenDevice(PixelLayout::A8R8G8B8, PixelLayout::X8D24));
    UseScreenDrawing();
    Ref<Surface> texture = MakeTexture(1, 1, {kTexel});
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    Set(RenderState::TextureFactor, kFactor);
    Clear(0);
    using TS = TextureStageState;
    // Cells are handed out in drawing order, so the first ones match the indexes of kStageCases,
    // and the checks below rely on that. Draws beyond the table keep their cell number in a
    // variable.
    uint32_t cell = 0;
    const auto drawCell = [&](uint32_t index) {
        float left = 0.0f;
        float top = 0.0f;
        Cell(index, left, top);
        DrawQuad(testing::LitQuad(left, top, left + 6, top + 6, kDiffuse, kSpecular));
    };
    for (const StageCase& c : kStageCases) {
        SetStage(0, TS::ColorOp, c.colorOp);
        SetStage(0, TS::ColorArg1, c.colorArg1);
        SetStage(0, TS::ColorArg2, c.colorArg2);
        SetStage(0, TS::AlphaOp, c.alphaOp);
        SetStage(0, TS::AlphaArg1, c.alphaArg1);
        SetStage(0, TS::AlphaArg2, c.alphaArg2);
        drawCell(cell++);
    }
    // Without a texture a stage reads opaque white.
    SetStage(0, TS::ColorOp, TextureOp::Modulate);
    // The second arguments are not set here but left over from the last row of the table, where
    // both are D. White times D then gives kDiffuse. A new last row with other second arguments
    // would change this result.
    SetStage(0, TS::AlphaOp, TextureOp::Modulate);
    SetStage(0, TS::ColorArg1, T);
    SetStage(0, TS::AlphaArg1, T);
    ASSERT_EQ(device_->SetTexture(0, nullptr), Results::Ok);
    const uint32_t untextured = cell;
    drawCell(cell++);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    // The specular colour is added after the stages.
    SetStage(0, TS::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TS::AlphaOp, TextureOp::SelectArg1);
    Set(RenderState::SpecularEnable, 1);
    // The expected value is the texel plus the specular colour: red 255 + 48 clamps to 255, green
    // is 128 + 48 = 176 and blue 32 + 48 = 80. Alpha stays at the texel's 0x40, which makes
    // 0x40FFB050.
    const uint32_t specularAdded = cell;
    drawCell(cell++);
    Set(RenderState::SpecularEnable, 0);

    const std::vector<uint32_t> pixels = Pixels();
    for (uint32_t i = 0; i < std::size(kStageCases); ++i) {
        // Some results end on a half, such as 64 + 128 - 127.5 = 64.5 for the alpha of add signed,
        // and may round either way, so a difference of one step passes.
        EXPECT_TRUE(ColourNear(CellPixel(pixels, i), kStageCases[i].expected, 1, true)) << kStageCases[i].name;
    }
    EXPECT_TRUE(ColourNear(CellPixel(pixels, untextured), kDiffuse, 1, true)) << "no texture";
    EXPECT_TRUE(ColourNear(CellPixel(pixels, specularAdded), 0x40FFB050, 1, true)) << "specular added";
}

// The land's detail texture: stage 1 adds a second texture, signed, from the second coordinate set.
TEST_F(TexturingTest, SecondStageAddsDetailFromItsOwnCoordinateSet) {
    UseScreenDrawing();
    using TS = TextureStageState;
    // A single texel reads the same at any coordinate, so the base gives no hint of its set and
    // the detail alone shows which one was used.
    Ref<Surface> base = MakeTexture(1, 1, {kTexel});
    // The detail's left texel is the one set 1 points at; set 0 points at the right one.
    Ref<Surface> detail = MakeTexture(2, 1, {0xFFA06080, 0xFF000000});
    ASSERT_EQ(device_->SetTexture(0, base.Get()), Results::Ok);
    ASSERT_EQ(device_->SetTexture(1, detail.Get()), Results::Ok);
    SetStage(0, TS::ColorOp, TextureOp::Modulate);
    SetStage(0, TS::ColorArg1, TextureArg::Texture);
    SetStage(0, TS::ColorArg2, TextureArg::Diffuse);
    SetStage(0, TS::TexCoordIndex, 0);
    SetStage(1, TS::ColorOp, TextureOp::AddSigned);
    SetStage(1, TS::ColorArg1, TextureArg::Current);
    SetStage(1, TS::ColorArg2, TextureArg::Texture);
    SetStage(1, TS::TexCoordIndex, 1);
    SetStage(1, TS::MagFilter, MagFilter::Linear);
    SetStage(1, TS::MinFilter, MinFilter::Linear);
    // Clamping matters with linear filtering: u = 0.1 on two texels lies left of the first centre,
    // at 0.25. Clamped, the neighbour beyond the edge is the left texel again; wrapped, 30 percent
    // of the black right texel would mix in.
    SetStage(1, TS::AddressU, TextureAddress::Clamp);
    // The members must stay in the order the vertex format implies: position with rhw, diffuse,
    // then set 0 and set 1. The raw array is passed to DrawPrimitive as it is.
    struct TwoSetVertex {
        float x, y, z, rhw;
        uint32_t diffuse;
        float u0, v0, u1, v1;
    };
    // The corners differ in position only, so both coordinate sets are constant over the quad and
    // any pixel inside can be read.
    const auto corner = [](float x, float y) {
        return TwoSetVertex{x, y, 0.5f, 1.0f, kDiffuse, 0.9f, 0.5f, 0.1f, 0.5f};
    };
    const TwoSetVertex quad[] = {corner(9.5f, 9.5f), corner(29.5f, 9.5f), corner(9.5f, 29.5f), corner(29.5f, 29.5f)};
    Clear(0);
    // Red comes to 64 + 160 - 127.5 = 96.5, accepted as 0x60. Had stage 1 read set 0, the detail
    // would be black and 64 - 127.5 would clamp to 0.
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex2, quad, 4, 0),
              Results::Ok);
    // T x D = (64, 64, 24), plus (160, 96, 128) - 127.5.
    EXPECT_TRUE(ColourNear(At(Pixels(), 20, 20), 0x00602119, 1));
}

} // namespace
} // namespace platform::d3d
