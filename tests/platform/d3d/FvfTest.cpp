/*
 * Checks how DecodeFvf turns a vertex format word into a VertexLayout: a table of formats with
 * their strides and field offsets, then coordinate sets of uneven size, then words it must refuse.
 * DecodeFvf returns an optional that is empty for a refused word. Offsets and strides are in
 * bytes, written out as literals rather than computed from the flags.
 */
#include "platform/d3d/Fvf.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::d3d {
namespace {

// An empty optional means the format lacks that field, and firstTex counts only when texCount is
// above zero.
struct LayoutCase {
    uint32_t fvf;
    uint32_t stride;
    bool transformed;
    std::optional<uint32_t> normal;
    std::optional<uint32_t> diffuse;
    std::optional<uint32_t> specular;
    uint32_t texCount;
    uint32_t firstTex;
};

TEST(FvfTest, TheGamesFormatsLayTheirFieldsOutInOrder) {
    constexpr uint32_t kLand = Fvf::Xyz | Fvf::Normal | Fvf::Tex3;
    // Each field starts where the one before it ends. In the 44-byte entry the position takes 0 to
    // 12, the normal 12 to 24, the diffuse colour 24 to 28, and two sets of 8 bytes the rest.
    const LayoutCase cases[] = {
        // Engine screen vertex, bitmaps and fonts, skinned and world vertices, markers, sky, land, lines.
        {Fvf::XyzRhw | Fvf::Diffuse | Fvf::Specular | Fvf::Tex1, 32, true, std::nullopt, 16, 20, 1, 24},
        {Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1, 28, true, std::nullopt, 16, std::nullopt, 1, 20},
        {Fvf::Xyz | Fvf::Normal | Fvf::Diffuse | Fvf::Tex2, 44, false, 12, 24, std::nullopt, 2, 28},
        {Fvf::Xyz | Fvf::Normal | Fvf::Tex1, 32, false, 12, std::nullopt, std::nullopt, 1, 24},
        {Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1, 24, false, std::nullopt, 12, std::nullopt, 1, 16},
        {kLand, 48, false, 12, std::nullopt, std::nullopt, 3, 24},
        {Fvf::Xyz | Fvf::Diffuse, 16, false, std::nullopt, 12, std::nullopt, 0, 0},
        // Two blend weights before the normal; the reserved word before the colours.
        {(Fvf::XyzB1 + 2) | Fvf::Normal, 32, false, 20, std::nullopt, std::nullopt, 0, 0},
        {Fvf::Xyz | Fvf::Reserved1 | Fvf::Diffuse | Fvf::Specular | Fvf::Tex1, 32, false, std::nullopt, 16, 20, 1, 24},
    };
    for (const LayoutCase& c : cases) {
        const std::optional<VertexLayout> layout = DecodeFvf(c.fvf);
        ASSERT_TRUE(layout) << std::hex << c.fvf;
        EXPECT_EQ(layout->stride, c.stride) << std::hex << c.fvf;
        EXPECT_EQ(layout->transformed, c.transformed) << std::hex << c.fvf;
        EXPECT_EQ(layout->normalOffset, c.normal) << std::hex << c.fvf;
        EXPECT_EQ(layout->diffuseOffset, c.diffuse) << std::hex << c.fvf;
        EXPECT_EQ(layout->specularOffset, c.specular) << std::hex << c.fvf;
        EXPECT_EQ(layout->texCoordCount, c.texCount) << std::hex << c.fvf;
        if (c.texCount > 0) {
            EXPECT_EQ(layout->texCoordOffset[0], c.firstTex) << std::hex << c.fvf;
        }
    }
    // The loop has already asserted that kLand decodes, so the layout is read unchecked here.
    const std::optional<VertexLayout> land = DecodeFvf(kLand);
    EXPECT_EQ(land->texCoordOffset[1], 32u);
    EXPECT_EQ(land->texCoordOffset[2], 40u);
}

TEST(FvfTest, CoordinateSetsTakeTheirSizeBits) {
    // Set 0 of three floats, set 1 of one float.
    const std::optional<VertexLayout> layout = DecodeFvf(
        Fvf::Xyz | Fvf::Tex2 | TexCoordSizeBits(0, TexCoordSize::Three) | TexCoordSizeBits(1, TexCoordSize::One));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->texCoordSize[0], 3u);
    EXPECT_EQ(layout->texCoordSize[1], 1u);
    // The position takes 12 bytes and set 0 another 12, so set 1 starts at 24 and its single float
    // ends the vertex at 28.
    EXPECT_EQ(layout->texCoordOffset[1], 24u);
    EXPECT_EQ(layout->stride, 28u);
}

TEST(FvfTest, FormatsNoVertexCanHaveAreRefused) {
    // A bit between the coordinate-set count and the sizes, which no field uses.
    constexpr uint32_t kUnusedBit = 0x1000;
    constexpr uint32_t kNineSets = (kMaxTexCoordSets + 1) << Fvf::TexCountShift;
    // In order: no field at all, no position, a normal beside a pre-transformed position, the
    // unused bit, one set too many, and a size for set 1 when only set 0 exists.
    for (const uint32_t fvf : {0u, Fvf::Diffuse | Fvf::Tex1, Fvf::XyzRhw | Fvf::Normal, Fvf::Xyz | kUnusedBit,
                               Fvf::Xyz | kNineSets, Fvf::Xyz | Fvf::Tex1 | TexCoordSizeBits(1, TexCoordSize::Three)}) {
        EXPECT_FALSE(DecodeFvf(fvf)) << std::hex << fvf;
    }
}

} // namespace
} // namespace platform::d3d
