/*
 * Texture tests that run on the one started environment: small bitmaps are written into a folder
 * made current, loaded by name through the environment's texture manager, and checked by locking
 * surfaces or reading written files back. The manager outlives the tests, so texture counts are
 * compared with a count taken at the start, and loaded textures are released again within the
 * test. The selected texture folder set is global too and is put back after the fixture's tests.
 * The last test needs no files: it checks that gamma and fog settings reach the screen ramp and
 * the device.
 */
#include "engine/core/image/ImageFile.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/ddraw/DirectDraw.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "util/FileBytes.h"
#include "world/EnvironmentSystem.h"
#include "world/file/WorldFileStream.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/settings/ScreenGamma.h"
#include "world/textures/LargeBitmap.h"
#include "world/textures/SurfacePixels.h"
#include "world/textures/TextureFolders.h"
#include "world/textures/TextureManager.h"
#include "world/textures/TextureTools.h"
#include "world/textures/WriteSurfaceBitmap.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace worldtest {
namespace {

using platform::ddraw::Ref;

// The environment must already be running, because the pointer is followed without a check.
// Textures a test leaves unreleased stay in this manager and show up in the counts of later tests.
TextureManager& Manager() {
    return *TheEnvironment.textureManager;
}

// Every texel of a texture's first level, as the surface holds it.
std::vector<std::uint32_t> Texels(ManagedTexture& texture) {
    // Texels come row by row from the top of the locked memory, so in a texture 16 wide index 100
    // is row 6, column 4. A failed lock gives an empty list, which is why the resampling test
    // checks the size before it indexes.
    std::vector<std::uint32_t> texels;
    const std::int32_t bytes = texture.BytesPerPixel();
    if (std::uint8_t* rows = texture.Lock()) {
        for (std::int32_t y = 0; y < texture.height; ++y) {
            for (std::int32_t x = 0; x < texture.width; ++x) {
                // Rows start a pitch apart, which may be more than width times bytes per pixel, so
                // the row is found by pitch and only x is counted in pixels. The pitch is read
                // after Lock, and the pointer may be used only until Unlock.
                texels.push_back(
                    ReadSurfacePixel(rows + static_cast<std::ptrdiff_t>(y) * texture.lockDesc.pitch, x, bytes));
            }
        }
        texture.Unlock();
    }
    return texels;
}

// The member order matters: inside_ takes its path from folder_, so folder_ must be declared
// first, and inside_ is then destroyed before it. Both exist before the constructor's body writes
// the pictures.
class WorldTexturesGlTest : public testing::Test {
protected:
    WorldTexturesGlTest() {
        folder_.WriteFile("textures/grass.bmp",
                          datakit::Bmp24File(datakit::LabelledPicture("GRASS", 16, 16, 0x30A030)));
        folder_.WriteFile("textures/black.bmp", datakit::Bmp24File(datakit::Picture(8, 8, 0x000000)));
        // The same name as the 16 by 16 picture in textures, but 4 by 4 and red, so a loaded
        // texture's width tells which folder it came from.
        folder_.WriteFile("textureslr/grass.bmp", datakit::Bmp24File(datakit::Picture(4, 4, 0xFF0000)));
        folder_.WriteFile("textures/road.bmp", datakit::Bmp24File(datakit::Picture(16, 16, 0x808080)));
        // There is deliberately no road_MIP2.bmp: level 3 exists behind a gap. The wall below has
        // both levels, each in its own colour, so a level can be told from a scaled copy of the
        // first.
        folder_.WriteFile("textures/road_MIP3.bmp", datakit::Bmp24File(datakit::Picture(4, 4, 0x808080)));
        folder_.WriteFile("textures/wall.bmp", datakit::Bmp24File(datakit::Picture(16, 16, 0xC0C0C0)));
        folder_.WriteFile("textures/wall_MIP2.bmp", datakit::Bmp24File(datakit::Picture(8, 8, 0x0000FF)));
        folder_.WriteFile("textures/wall_MIP3.bmp", datakit::Bmp24File(datakit::Picture(4, 4, 0x00FF00)));
    }
    // One test selects other folder sets, and the choice is global. Without this reset a later
    // load of grass.bmp could find the low-resolution picture.
    ~WorldTexturesGlTest() override { SetTextureFolders(1); }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(WorldTexturesGlTest, ANameLoadedTwiceInAnyCaseIsOneTextureUntilBothRelease) {
    const std::int32_t before = Manager().TextureCount();
    ManagedTexture* first = Manager().Load("grass.bmp", "", 0);
    ManagedTexture* second = Manager().Load("GRASS.BMP", "", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->references, 2);
    EXPECT_EQ(Manager().TextureCount(), before + 1);
    // Unlike the count, this is an absolute figure: 16 x 16 texels of two bytes are 512. It holds
    // only if no other texture adds to the manager's bytes at this point.
    EXPECT_EQ(Manager().ByteCount(), 16 * 16 * 2);
    ManagedTexture* own = Manager().Load("grass.bmp", "", TextureLoadFlag::NoSharing);
    EXPECT_NE(own, first);
    EXPECT_TRUE(Manager().Release(own));
    // The two pointers are equal, so this only takes the references from 2 to 1. The texture stays
    // alive, and the count drops only when the second holder releases it.
    EXPECT_TRUE(Manager().Release(first));
    EXPECT_EQ(Manager().TextureCount(), before + 1);
    EXPECT_TRUE(Manager().Release(second));
    EXPECT_EQ(Manager().TextureCount(), before);
    // The cast gives the null argument a definite pointer type. Releasing null is reported as
    // false.
    EXPECT_FALSE(Manager().Release(static_cast<ManagedTexture*>(nullptr)));
    EXPECT_EQ(Manager().Load("missing.bmp", "", 0), nullptr);
}

TEST_F(WorldTexturesGlTest, FlagsChooseFormatStageAndAlpha) {
    ManagedTexture* black = Manager().Load(
        "black.bmp", "", TextureLoadFlag::OneBitAlpha | TextureLoadFlag::Stage1 | TextureLoadFlag::SystemCopy);
    ASSERT_NE(black, nullptr);
    platform::ddraw::SurfaceDesc desc;
    black->surface->GetSurfaceDesc(desc);
    EXPECT_EQ(desc.pixelFormat, Manager().OneBitAlphaFormat());
    EXPECT_EQ(desc.textureStage, 1u);
    for (const std::uint32_t texel : Texels(*black)) {
        ASSERT_EQ(texel & desc.pixelFormat.alphaMask, 0u) << "black is transparent";
    }
    EXPECT_TRUE(black->copyValid);
    // One entry for each texel of the 8 by 8 picture, with no row padding counted.
    EXPECT_EQ(black->copy.size(), 64u);
    Manager().Release(black);

    ManagedTexture* plain = Manager().Load("grass.bmp", "", TextureLoadFlag::PlainSurface | TextureLoadFlag::Stage2);
    ASSERT_NE(plain, nullptr);
    plain->surface->GetSurfaceDesc(desc);
    EXPECT_EQ(desc.caps.caps & platform::ddraw::SurfaceCap::Texture, 0u);
    EXPECT_EQ(desc.pixelFormat, Manager().OpaqueFormat());
    Manager().Release(plain);
}

TEST_F(WorldTexturesGlTest, MipLevelsComeFromFilesUpToTheFirstGap) {
    ManagedTexture* road = Manager().Load("road.bmp", "", TextureLoadFlag::MipChain);
    ASSERT_NE(road, nullptr);
    // A gap does not fail the load: the texture is made from the first picture and its MipChain
    // flag is cleared, so the flags tell what was built and not what was asked for.
    EXPECT_EQ(road->flags & TextureLoadFlag::MipChain, 0) << "level 2 is missing";
    ManagedTexture* wall = Manager().Load("wall.bmp", "", TextureLoadFlag::MipChain);
    ASSERT_NE(wall, nullptr);
    platform::ddraw::SurfaceDesc desc;
    wall->surface->GetSurfaceDesc(desc);
    // The levels are 16, 8 and 4 texels wide; there is no file for a fourth, so the chain ends
    // there.
    EXPECT_EQ(desc.mipMapCount, 3u);
    platform::ddraw::SurfaceCaps caps;
    caps.caps = platform::ddraw::SurfaceCap::Texture | platform::ddraw::SurfaceCap::MipMap;
    Ref<platform::ddraw::Surface> level2;
    ASSERT_EQ(wall->surface->GetAttachedSurface(caps, level2), platform::ddraw::Results::Ok);
    platform::ddraw::SurfaceDesc locked;
    ASSERT_EQ(level2->Lock(nullptr, locked, 0), platform::ddraw::Results::Ok);
    const ChannelLayout layout = ChannelLayout::Of(locked.pixelFormat);
    // The texel has to be copied out before Unlock, since the surface pointer is valid only while
    // locked. The 2 is the bytes per pixel of the 16-bit format.
    const std::uint32_t texel = ReadSurfacePixel(static_cast<std::uint8_t*>(locked.surface), 0, 2);
    level2->Unlock(nullptr);
    // Full blue, 0xFF, is kept in five bits as 31, and Get returns it moved up to eight bits with
    // the low bits clear: 31 x 8 = 248 = 0xF8.
    EXPECT_EQ(layout.blue.Get(texel), 0xF8u) << "level 2 is the blue file";
    EXPECT_EQ(layout.red.Get(texel), 0u);
    Manager().Release(road);
    Manager().Release(wall);
    EXPECT_EQ(Manager().Load("ab", "", TextureLoadFlag::MipChain), nullptr) << "a short name is only not found";
}

TEST_F(WorldTexturesGlTest, LandTexturesComeAndGoAsRgb565Records) {
    datakit::WldLandTexture record = datakit::LandTextureOf(datakit::LabelledPicture("LAND", 24, 10, 0x4C8C3C));
    std::string bytes;
    // The record is a four-byte width, a four-byte height and then two bytes a pixel with nothing
    // between, so 240 pixels would take 8 + 480 = 488 bytes.
    bytes += std::string(reinterpret_cast<const char*>(&record.width), 4);
    bytes += std::string(reinterpret_cast<const char*>(&record.height), 4);
    bytes += std::string(reinterpret_cast<const char*>(record.pixels.data()), record.pixels.size() * 2);
    folder_.WriteFile("land.bin", bytes);
    ManagedTexture* texture = nullptr;
    {
        WorldFileStream stream("land.bin", "rb");
        texture = Manager().Load16GeneratedTexture(stream);
        ASSERT_NE(texture, nullptr);
        // The reader must stop exactly at the record's end, because whatever follows in a stream
        // is read from there.
        EXPECT_EQ(stream.BytesLeft(), 0);
    }
    EXPECT_STREQ(texture->name.data(), "Load16GeneratedTexture");
    EXPECT_TRUE(texture->hasCopy);
    EXPECT_EQ(texture->GetSerializedSize(), static_cast<std::int32_t>(bytes.size()));
    {
        // The inner scope ends the stream's life before the file is read back, so the comparison
        // sees the finished file.
        WorldFileStream stream("back.bin", "wb");
        EXPECT_TRUE(texture->Write16(stream));
    }
    const std::vector<std::uint8_t> back = *QN_Util::ReadFileBytes("back.bin");
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
    Manager().Release(texture);

    // Sizes below 1 or pixels the file does not hold make nothing.
    folder_.WriteFile("bad.bin", bytes.substr(0, bytes.size() - 2));
    // One 16-bit pixel short: both sizes read correctly and only the pixel data runs out.
    WorldFileStream stream("bad.bin", "rb");
    EXPECT_EQ(Manager().Load16GeneratedTexture(stream), nullptr);
}

TEST_F(WorldTexturesGlTest, TheFolderSetsAreTheEnginesImageSearchPath) {
    SetTextureFolders(0);
    EXPECT_STREQ(TheTextureFolders.folders[2].data(), "menus\\");
    // Searching backwards from position 0 can match only at the start, so this tests the path's
    // prefix and leaves its remaining folders open.
    EXPECT_EQ(std::string(engine::ImageGetPath()).rfind("textureslr\\;textureslr\\effects\\;menus\\;", 0), 0u);
    ManagedTexture* low = Manager().Load("grass.bmp", "", 0);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->width, 4) << "found in the low-resolution folder";
    Manager().Release(low);
    // A number other than the two sets used here still leaves the low-resolution folder first.
    SetTextureFolders(7);
    EXPECT_STREQ(TheTextureFolders.folders[0].data(), "textureslr\\");
    SetTextureFolders(1);
    EXPECT_STREQ(engine::ImageGetPath(),
                 "textures\\;textures\\effects\\;menus\\;textures\\buildings\\;textures\\Interface\\;"
                 "textures\\Models\\;textures\\Sky\\;textures\\Trees\\;textures\\Water\\");
}

TEST_F(WorldTexturesGlTest, CapturesKeepTheirCornerWithPaddedRowsInTheSurfacesOwnColours) {
    ManagedTexture* grass = Manager().Load("grass.bmp", "", 0);
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(WriteSurfaceBitmap(grass->surface.Get(), "grass-capture.bmp"), 1);
    const std::vector<std::uint8_t> file = *QN_Util::ReadFileBytes("grass-capture.bmp");
    // A 54-byte header and 16 rows of 16 x 3 = 48 bytes, 822 in all. 48 is already a multiple of
    // four, so these rows need no padding.
    EXPECT_EQ(file.size(), 54u + 16u * 48u);
    Manager().Release(grass);

    Ref<platform::ddraw::Surface> target;
    ASSERT_EQ(TheEnvironment.device->GetRenderTarget(target), platform::ddraw::Results::Ok);
    EXPECT_EQ(WriteSurfaceBitmap(target.Get(), "frame.bmp"), 1);
    const std::vector<std::uint8_t> frame = *QN_Util::ReadFileBytes("frame.bmp");
    ASSERT_EQ(frame.size(), 54u + 640u * 3u * 480u);
    // Width and height stand at bytes 18 and 22 of the header, low byte first: 640 is 0x80
    // followed by 0x02. Their upper two bytes are not looked at.
    EXPECT_EQ(frame[18] | frame[19] << 8, 640);
    EXPECT_EQ(frame[22] | frame[23] << 8, 480);
    EXPECT_EQ(WriteSurfaceBitmap(nullptr, "none.bmp"), 0);
}

TEST_F(WorldTexturesGlTest, ALargePictureIsCutIntoTilesAndDrawnWithinItsClip) {
    datakit::Picture picture(300, 100, 0xFF0000);
    // The colour changes at column 256, where the second tile begins, so a pixel's colour also
    // tells which tile drew it.
    picture.Fill(256, 0, 300, 100, 0x0000FF);
    folder_.WriteFile("textures/large.bmp", datakit::Bmp24File(picture));
    const std::int32_t before = Manager().TextureCount();
    {
        LargeBitmap bitmap(Manager());
        ASSERT_TRUE(bitmap.Load("large.bmp"));
        EXPECT_EQ(bitmap.TileCount(), 2);
        EXPECT_EQ(Manager().TextureCount(), before + 2);
        ASSERT_TRUE(Rig().Begin(0xFF000000));
        bitmap.Draw(*TheEnvironment.device, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f, 1024.0f, 150.0f);
        // A clip that leaves less than a tenth of a pixel of the second tile: it is not drawn.
        bitmap.Draw(*TheEnvironment.device, 100.0f, 300.0f, 1.0f, 0.0f, 0.0f, 356.05f, 768.0f);
        ASSERT_TRUE(Rig().End());
        const std::vector<std::uint32_t> pixels = Rig().Pixels();
        EXPECT_EQ(enginetest::PixelAt(pixels, 150, 120), 0xFF0000u);
        // Drawn from x = 100, the first tile covers 100 to 356 and the second 356 to 400, so 380
        // is column 280 of the picture, in the blue part.
        EXPECT_EQ(enginetest::PixelAt(pixels, 380, 120), 0x0000FFu);
        EXPECT_EQ(enginetest::PixelAt(pixels, 150, 180), 0x000000u) << "below the clip";
        EXPECT_EQ(enginetest::PixelAt(pixels, 150, 320), 0xFF0000u);
        EXPECT_EQ(enginetest::PixelAt(pixels, 356, 320), 0x000000u);
        // A failed load also gives up the tiles held before it, so the count is back at its start
        // while the object still lives.
        EXPECT_FALSE(bitmap.Load("missing.bmp"));
        EXPECT_EQ(Manager().TextureCount(), before);
        // Loaded again so that the destructor has tiles to release; the count after the scope
        // checks that it does.
        ASSERT_TRUE(bitmap.Load("large.bmp"));
    }
    EXPECT_EQ(Manager().TextureCount(), before);
}

TEST_F(WorldTexturesGlTest, ResamplingTakesTheNearestTexel) {
    // Resampling overwrites the target's texels, so the texture is loaded unshared: another holder
    // of the same name would otherwise see its picture change.
    ManagedTexture* grass = Manager().Load("grass.bmp", "", TextureLoadFlag::NoSharing);
    ManagedTexture* small = Manager().Load("textureslr/grass.bmp", "", TextureLoadFlag::NoSharing);
    ASSERT_NE(grass, nullptr);
    ASSERT_NE(small, nullptr);
    // The source comes first and the target second; the 4 by 4 picture is spread over 16 by 16
    // texels.
    ASSERT_TRUE(ResampleTexture(*small, *grass));
    const std::vector<std::uint32_t> texels = Texels(*grass);
    ASSERT_EQ(texels.size(), 256u);
    EXPECT_EQ(texels.front(), texels.back()) << "every texel is the small picture's red";
    EXPECT_EQ(grass->layout.red.Get(texels[100]), 0xF8u);
    Manager().Release(grass);
    Manager().Release(small);
}

TEST(EnvironmentLookGlTest, GammaGoesToTheScreensRampAndFogToTheDevice) {
    Ref<platform::ddraw::Surface> target;
    ASSERT_EQ(TheEnvironment.device->GetRenderTarget(target), platform::ddraw::Results::Ok);
    Ref<platform::ddraw::DirectDraw> directDraw;
    // The ramp is read from the DirectDraw object that owns the render target, so the check sees
    // what reached the screen's side and not just the stored setting.
    target->GetDDInterface(directDraw);
    for (const float x : {0.75f, 0.0f, 0.25f}) {
        SetGamma(x);
        EXPECT_EQ(TheScreenGamma.current, x);
        EXPECT_EQ(directDraw->Gamma(), ScreenGamma::RampFor(x)) << x;
    }
    // The middle value gives the identity ramp. Coming last, it also leaves the screen neutral for
    // the tests that follow.
    SetGamma(0.5f);
    EXPECT_EQ(directDraw->Gamma(), platform::ddraw::GammaRamp::Identity());

    TheEnvironment.settings->ApplyFog();
    platform::d3d::Device& device = *TheEnvironment.device;
    std::uint32_t value = 0;
    device.GetRenderState(platform::d3d::RenderState::FogEnable, value);
    EXPECT_EQ(value, 1u);
    device.GetRenderState(platform::d3d::RenderState::FogColor, value);
    EXPECT_EQ(value, TheEnvironment.settings->FogColourArgb());
    device.GetRenderState(platform::d3d::RenderState::FogStart, value);
    // Render states are 32-bit integers, and the fog distances travel in them as the bit pattern
    // of a float: 1280.0 is held as 0x44A00000. A numeric conversion would give a wrong distance.
    EXPECT_EQ(std::bit_cast<float>(value), 1280.0f);
    device.GetRenderState(platform::d3d::RenderState::FogEnd, value);
    EXPECT_EQ(std::bit_cast<float>(value), 1584.0f);
}

} // namespace
} // namespace worldtest
