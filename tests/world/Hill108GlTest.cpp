#include "engine/core/frame/Frame.h"
#include "shell/base/Renderable.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "util/FileBytes.h"
#include "util/RandomDraws.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/file/WorldFileChunks.h"
#include "world/file/WorldFileStream.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/LandTile.h"
#include "world/textures/TextureManager.h"

#include <gtest/gtest.h>

#include <string>

namespace worldtest {
namespace {

using enginetest::PixelAt;

constexpr const char* kWorldPath = "models\\world\\Hill 108.wld";

// Hill 108 and what its land reads, with the environment started again in that folder (the land takes its detail
// picture when it is made); the next test finds the environment as the program leaves it.
class Hill108GlTest : public testing::Test {
protected:
    Hill108GlTest() {
        folder_.WriteFile("models/world/hill 108.wld", datakit::Hill108World());
        folder_.WriteFile("textures/detail.bmp", datakit::Bmp24File(datakit::Picture(64, 64, 0x808080)));
        ShutdownEnvironmentSystem();
        EnvironmentInitParams params;
        params.camera = Rig().Camera();
        EXPECT_TRUE(InitEnvironmentSystem(params));
    }
    ~Hill108GlTest() override {
        ResetEnvironment();
        engine::FrameTransform(Rig().Frame(), &engine::kMatrixIdentity, engine::MatrixCombineReplace);
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

// The camera at `eye` looking along `direction`, level from side to side. The engine's view puts a frame's right
// axis on the screen's left: looking along +z, +x is on the left.
void PlaceCamera(const engine::Vector3& eye, const engine::Vector3& direction) {
    engine::Matrix matrix = engine::kMatrixIdentity;
    QN_Util::OrientationFromDirection(&matrix, direction);
    matrix.position = eye;
    engine::FrameTransform(Rig().Frame(), &matrix, engine::MatrixCombineReplace);
    SetViewerPosition(eye.x, eye.y, eye.z);
}

std::vector<std::uint32_t> DrawLand() {
    EnvironmentLand->Update(0.035f);
    EXPECT_TRUE(Rig().Begin(TheEnvironment.settings->FogColourArgb()));
    TheEnvironment.settings->ApplyFog();
    shell::Renderable::RenderBeforeWorld();
    EXPECT_TRUE(Rig().End());
    return Rig().Pixels();
}

TEST_F(Hill108GlTest, LoadsIntoTheEnvironmentWithOneDrawACell) {
    const std::int32_t draws = QN_Util::EngineRandDrawCount;
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    EXPECT_EQ(WorldFileVersion, 2);
    EXPECT_EQ(TheEnvironment.settings->FogColourArgb(), 0xFF96B4D2u);
    EXPECT_EQ(EnvironmentLand->TilesAcross(), 2);
    float height = 0.0f;
    ASSERT_NE(EnvironmentLand->GetHeightField(), nullptr);
    EXPECT_TRUE(EnvironmentLand->GetHeightField()->GetHeight(180.0f, 170.0f, height));
    EXPECT_FLOAT_EQ(height, datakit::Hill108Height(180.0f, 170.0f));
    ASSERT_NE(EnvironmentTerrainLogic, nullptr);
    EXPECT_EQ(EnvironmentTerrainLogic->Columns(), 144);
    // One draw a cell, then a scale for each tree record: no mini data was read, so no heading and no grass.
    EXPECT_EQ(QN_Util::EngineRandDrawCount - draws,
              144 * 144 + static_cast<std::int32_t>(datakit::Hill108Trees().size()));
    EXPECT_FALSE(LoadEnvironment("models\\world\\missing.wld"));
}

TEST_F(Hill108GlTest, TheLandShowsItsFieldsUnderTheSkyAndAnUnseenLandDrawsNothing) {
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    const std::uint32_t sky = TheEnvironment.settings->FogColourArgb() & 0xFFFFFF;
    PlaceCamera({180.0f, 90.0f, 20.0f}, {0.0f, -0.6f, 1.0f});
    const std::vector<std::uint32_t> seen = DrawLand();
    EXPECT_EQ(PixelAt(seen, 512, 5), sky) << "above the horizon";
    EXPECT_TRUE(EnvironmentLand->Tile(0).Visible());
    // The near tiles: the meadow's green (x below 180) on the screen's right, the wheat's yellow on its left.
    const std::uint32_t fieldA = PixelAt(seen, 800, 700);
    const std::uint32_t fieldB = PixelAt(seen, 200, 700);
    EXPECT_GT((fieldA >> 8 & 0xFF) - 40, fieldA >> 16 & 0xFF) << std::hex << fieldA;
    EXPECT_GT((fieldA >> 8 & 0xFF) - 40, fieldA & 0xFF) << std::hex << fieldA;
    EXPECT_GT((fieldB >> 16 & 0xFF) - 40, fieldB & 0xFF) << std::hex << fieldB;
    EXPECT_GT((fieldB >> 8 & 0xFF) - 40, fieldB & 0xFF) << std::hex << fieldB;

    // Behind the map and looking away from it: the tiles' spheres (each as wide as its tile's whole diagonal) lie
    // behind the camera.
    PlaceCamera({180.0f, 90.0f, -600.0f}, {0.0f, 0.3f, -1.0f});
    const std::vector<std::uint32_t> away = DrawLand();
    EXPECT_EQ(PixelAt(away, 512, 700), sky);
    for (std::int32_t tile = 0; tile < 4; ++tile) {
        EXPECT_FALSE(EnvironmentLand->Tile(tile).Visible()) << "tile " << tile << " is culled";
    }
}

TEST_F(Hill108GlTest, ATextureNotDrawnForSevenUpdatesGoesAndComesBackFromTheFile) {
    ASSERT_TRUE(LoadEnvironment(kWorldPath));
    const std::int32_t loadedBefore = TheEnvironment.textureManager->TextureCount();
    PlaceCamera({180.0f, 90.0f, 20.0f}, {0.0f, -0.6f, 1.0f});
    const std::vector<std::uint32_t> first = DrawLand();
    EXPECT_GT(TheEnvironment.textureManager->TextureCount(), loadedBefore);
    for (std::int32_t update = 0; update < 7; ++update) {
        EnvironmentLand->Update(0.035f);
    }
    EXPECT_EQ(TheEnvironment.textureManager->TextureCount(), loadedBefore);
    EXPECT_EQ(DrawLand(), first);
}

TEST_F(Hill108GlTest, TheWriterWritesBackWhatWasReadByteForByte) {
    const std::string expected = datakit::WldHeaderChunk(2) + datakit::WldSettingsChunk(datakit::Hill108Settings()) +
                                 datakit::WldChunk(ChunkLand, datakit::WldLandPayload(datakit::Hill108Land())) +
                                 datakit::WldChunk(ChunkTerrainLogic, datakit::Hill108TerrainLogicPayload()) +
                                 datakit::WldChunk(ChunkLights, datakit::WldLightsPayload(3, {0.4f, 0.4f, 0.4f, 1.0f},
                                                                                          datakit::Hill108Lights())) +
                                 datakit::WldEndChunk();
    folder_.WriteFile("models/world/plain.wld", expected);
    ASSERT_TRUE(LoadEnvironment("models\\world\\plain.wld"));
    {
        WorldFileStream stream("models/world/written.wld", "wb");
        WorldFileWriter writer(stream, TheEnvironment.settings);
        SetEnvironmentChunkOwners(writer);
        ASSERT_TRUE(writer.WriteWorld());
    }
    const std::vector<std::uint8_t> written = *QN_Util::ReadFileBytes("models/world/written.wld");
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
}

} // namespace
} // namespace worldtest
