/*
 * Runs BMP files through the whole texture path and judges the result by the pixels on the screen.
 * A test writes pictures into a temporary folder, reads them by name as textures, draws them as
 * quads between the rig's begin and end, and compares sampled pixels with the colours it wrote.
 * The fixture changes the device profile before the engine starts, then registers the BMP format
 * and sets the search path. Textures are released by the tests; the frame, engine and profile are
 * taken down by the fixture in that order.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "engine/core/device/states/RenderStates.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/toolkits/Bmp.h"
#include "platform/d3d/DeviceProfile.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/core/device/support/ScreenDrawing.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/BmpWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using datakit::BmpWriter;
using datakit::Picture;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;
// The top byte is alpha. It is masked off with 0xFFFFFF where a pixel is compared with this
// colour.
constexpr std::uint32_t kClear = 0xFF404040; // the frame's clear colour
constexpr float kCell = 100.0f;

// Textures read by name from BMP files along the image search path, drawn as quads on a real window. The device
// wants powers of two and offers palettised formats, so pictures are resized and palettised on the way in.
class BmpTextureGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of the current profile is altered and installed before the rig starts, since the
        // engine is to open its device with these capabilities. Installed later, the changes would
        // come too late for that start.
        platform::d3d::DeviceProfile devices = platform::d3d::CurrentDeviceProfile();
        devices.devices[0].desc.triangleCaps.textureCaps |= platform::d3d::TextureCap::Pow2;
        devices.textureLayouts.push_back(platform::ddraw::PixelLayout::P8);
        devices.textureLayouts.push_back(platform::ddraw::PixelLayout::P4);
        profile_.emplace(devices);
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen));
        ASSERT_EQ(BmpRegisterFileFormat(), 1);
        // The first folder on the path does not exist, so a texture is found only if the search
        // goes on to the second entry.
        ASSERT_NE(ImageSetPath("missing\\;textures\\"), nullptr);
    }

    void TearDown() override {
        // A failed assertion between begin and end leaves a test with its frame still open, which
        // shows as a current camera. It is closed before the engine stops. The instance is tested
        // first because it may be null when the start failed.
        if (engineInstance != nullptr && engineInstance->currentCamera != nullptr) {
            rig_.End();
        }
        rig_.Stop();
        // The profile is dropped after the rig has stopped, so it stays in place for as long as
        // the device opened under it.
        profile_.reset();
    }

    void Write(const std::string& name, const BmpWriter& writer) const {
        // The extension is added here; the tests then read the textures by the bare name.
        folder_.WriteFile("textures/" + name + ".bmp", writer.Bytes());
    }

    // The texture as a quad of `size` pixels with its top-left corner at (x, y).
    static void DrawQuad(EngineTexture* texture, float x, float y, float size) {
        // The state takes an integer wide enough for a pointer, hence the cast. A failed assertion
        // in this helper returns from the helper alone, and the calling test goes on.
        ASSERT_EQ(RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(texture->raster)), 1);
        // The corners run top-left, bottom-left, bottom-right, top-right, so the fan's two
        // triangles cover the square. The coordinates span the whole texture, so the quad's size
        // alone decides how far it is scaled.
        std::vector<ScreenVertex> quad{TexturedPoint(x, y, 0.0f, 0.0f), TexturedPoint(x, y + size, 0.0f, 1.0f),
                                       TexturedPoint(x + size, y + size, 1.0f, 1.0f),
                                       TexturedPoint(x + size, y, 1.0f, 0.0f)};
        ASSERT_EQ(Immediate2DRenderPrimitive(PrimitiveTriangleFan, quad.data(), 4), 1);
    }

    static ::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected) {
        // The tolerance of 8 leaves room for colours stored in few bits: 0xFF cut to five bits
        // comes back as 0xF8 at the lowest, 7 away.
        return platform::d3d::testing::ColourNear(actual, expected, 8);
    }

    // The folder is declared before the member that makes it current, because that one needs its
    // path. Destruction runs the other way, so the current folder is restored before this one
    // goes.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    std::optional<platform::d3d::ScopedDeviceProfile> profile_;
    CameraRig rig_;
};

// 40 x 24: red on the left, blue on the right, so that it is resized to 32 x 16.
Picture Halves() {
    Picture picture(40, 24, kBlue);
    // The seam is at half the width, column 20 of 40, so it is still at half, column 16, after the
    // resize to 32.
    picture.Fill(0, 0, 20, 24, kRed);
    return picture;
}

TEST_F(BmpTextureGlTest, PicturesOfEveryDepthDrawResizedWithTheirColours) {
    const Picture halves = Halves();
    struct Form {
        const char* name;
        BmpWriter writer;
        // Whether the raster is expected to keep a palette: true for the forms of up to eight
        // bits, false for those above.
        bool palettised;
    };
    const Form forms[] = {
        {"onebit", BmpWriter(halves).Bits(1), true},          {"fourbit", BmpWriter(halves).Bits(4), true},
        {"eightbit", BmpWriter(halves).Bits(8), true},        {"runlength", BmpWriter(halves).Rle8(), true},
        {"os2", BmpWriter(halves).Bits(8).Os2Header(), true}, {"fifteen", BmpWriter(halves).Bits(15), false},
        {"sixteen", BmpWriter(halves).Bits(16), false},       {"truecolour", BmpWriter(halves), false},
        {"thirtytwo", BmpWriter(halves).Bits(32), false},
    };
    std::vector<EngineTexture*> textures;
    for (const Form& form : forms) {
        Write(form.name, form.writer);
        EngineTexture* texture = TextureRead(form.name, nullptr);
        ASSERT_NE(texture, nullptr) << form.name;
        EXPECT_EQ(texture->raster->width, 32) << form.name;
        EXPECT_EQ(texture->raster->height, 16) << form.name;
        // Either palette format satisfies the check; it does not tell which of the two a given
        // depth ended up in.
        EXPECT_EQ((RasterFormatWord(texture->raster) & (RasterFormatPal4 | RasterFormatPal8)) != 0, form.palettised)
            << form.name;
        textures.push_back(texture);
    }
    ASSERT_TRUE(rig_.Begin(kClear));
    // With nearest sampling no pixel blends red and blue, so each half keeps its plain colour up
    // to the seam.
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        // Five quads to a row, 200 apart and 100 wide, which leaves gaps of background. Quad 7,
        // for instance, is at column 2, row 1, with its corner at (400, 200).
        DrawQuad(textures[i], float(i % 5) * kCell * 2, float(i / 5) * kCell * 2, kCell);
    }
    // The pixels are fetched while the frame is still open, and the comparisons wait until it has
    // ended.
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    ASSERT_TRUE(rig_.End());
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const std::int32_t left = std::int32_t(i % 5) * 200;
        const std::int32_t top = std::int32_t(i / 5) * 200;
        // The seam is 50 pixels in, so 20 and 80 lie well inside the red and blue halves. At 150
        // the sample falls in the gap after the quad and shows that nothing was drawn beyond its
        // edge.
        EXPECT_TRUE(Near(PixelAt(pixels, left + 20, top + 50), kRed)) << forms[i].name;
        EXPECT_TRUE(Near(PixelAt(pixels, left + 80, top + 50), kBlue)) << forms[i].name;
        EXPECT_TRUE(Near(PixelAt(pixels, left + 150, top + 50), kClear & 0xFFFFFF)) << forms[i].name;
        TextureDestroy(textures[i]);
    }
}

TEST_F(BmpTextureGlTest, AMaskLetsTheBackgroundThroughWhereItIsBlack) {
    Write("flag", BmpWriter(Picture(32, 32, kYellow)));
    Picture mask(32, 32, 0xFFFFFF);
    // Black from column 16 on, which is the right half. The picture itself is one colour, so a
    // difference between the halves on screen can come only from the mask.
    mask.Fill(16, 0, 32, 32, 0x000000);
    Write("flagmask", BmpWriter(mask).Bits(1));
    EngineTexture* texture = TextureRead("flag", "flagmask");
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->mask, "flagmask");
    ASSERT_TRUE(rig_.Begin(kClear));
    // Alpha blending has to be on for the mask to show. It is switched off again before the frame
    // ends, so the state does not stay set.
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterNearest), 1);
    DrawQuad(texture, 100.0f, 100.0f, 128.0f);
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    RenderStateSet(RenderStateVertexAlphaEnable, 0);
    ASSERT_TRUE(rig_.End());
    // The quad covers x from 100 to 228 and the mask's edge lands at 164, so 130 is on the visible
    // side and 200 on the masked one.
    EXPECT_TRUE(Near(PixelAt(pixels, 130, 160), kYellow));
    EXPECT_TRUE(Near(PixelAt(pixels, 200, 160), kClear & 0xFFFFFF)) << "masked out";
    TextureDestroy(texture);
}

TEST_F(BmpTextureGlTest, MipLevelsFromTheirFilesDrawAtTheirSizes) {
    // Levels 0, 1 and 2 each have a colour of their own, so the colour on screen tells which level
    // was drawn.
    Write("road", BmpWriter(datakit::LabelledPicture("ROAD", 64, 64, kRed)));
    Write("roadm1", BmpWriter(Picture(32, 32, kGreen)).Bits(8));
    Write("roadm2", BmpWriter(Picture(16, 16, kBlue)).Bits(4));
    for (const std::int32_t level : {3, 4, 5, 6}) {
        // The shift halves the 64 pixels once per level: 8, 4, 2 and 1 for levels 3 to 6.
        Write("roadm" + std::to_string(level), BmpWriter(Picture(64 >> level, 64 >> level, kYellow)).Bits(1));
    }
    // Mipmapping is a setting of the library, not of one read, so it is on just for this call and
    // off again at once. Left on, it would apply to later reads too.
    TextureSetMipmapping(1);
    EngineTexture* texture = TextureRead("road", nullptr);
    TextureSetMipmapping(0);
    ASSERT_NE(texture, nullptr);
    // Seven levels: 64, 32, 16, 8, 4, 2 and 1.
    EXPECT_EQ(RasterGetNumLevels(texture->raster), 7);
    ASSERT_TRUE(rig_.Begin(kClear));
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterMipNearest), 1);
    // Each quad is as large as one level, 64, 32 and 16 pixels, so one texel falls on one pixel
    // and the filter picks that level.
    DrawQuad(texture, 100.0f, 100.0f, 64.0f);
    DrawQuad(texture, 300.0f, 100.0f, 32.0f);
    DrawQuad(texture, 500.0f, 100.0f, 16.0f);
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    ASSERT_TRUE(rig_.End());
    EXPECT_TRUE(Near(PixelAt(pixels, 150, 150), kRed)) << "level 0";
    EXPECT_TRUE(Near(PixelAt(pixels, 316, 116), kGreen)) << "level 1, from roadm1";
    EXPECT_TRUE(Near(PixelAt(pixels, 508, 108), kBlue)) << "level 2, from roadm2";
    TextureDestroy(texture);
}

TEST_F(BmpTextureGlTest, TheFixturesSampleTexturesLoadWithTheirLevelsAndMasks) {
    folder_.WriteFixtureFiles();
    // Replaces the fixture's path with the one folder that holds the sample files.
    ASSERT_NE(ImageSetPath("textures\\"), nullptr);
    TextureSetMipmapping(1);
    EngineTexture* road = TextureRead("Sample_Road", nullptr);
    TextureSetMipmapping(0);
    // Read after mipmapping is off, so the flag needs no level files, while the road above is read
    // with its own.
    EngineTexture* flag = TextureRead("sample_flag", "sample_flagmask");
    ASSERT_NE(road, nullptr);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(RasterGetNumLevels(road->raster), 7);
    ASSERT_TRUE(rig_.Begin(kClear));
    ASSERT_EQ(RenderStateSet(RenderStateTextureFilter, TextureFilterMipNearest), 1);
    DrawQuad(road, 100.0f, 100.0f, 64.0f);
    // Blending is turned on after the road is drawn, so it affects the flag alone.
    ASSERT_EQ(RenderStateSet(RenderStateVertexAlphaEnable, 1), 1);
    DrawQuad(flag, 300.0f, 100.0f, 64.0f);
    const std::vector<std::uint32_t> pixels = rig_.Pixels();
    RenderStateSet(RenderStateVertexAlphaEnable, 0);
    ASSERT_TRUE(rig_.End());
    EXPECT_TRUE(Near(PixelAt(pixels, 150, 150), 0xA06030)) << "below its label";
    // The flag's quad runs from x = 300 to 364. The samples at 310 and 350 lie on either side of
    // its middle at 332: one shows the picture, the other the background.
    EXPECT_TRUE(Near(PixelAt(pixels, 310, 150), 0x2040C0));
    EXPECT_TRUE(Near(PixelAt(pixels, 350, 150), kClear & 0xFFFFFF)) << "masked out";
    TextureDestroy(road);
    TextureDestroy(flag);
}

} // namespace
} // namespace enginetest
