/*
 * Draws one building and reads the picture's middle pixel column to tell which of its walls and
 * roofs show. Each test writes its models, puts a building in slot 0, changes the viewers' state
 * or the damage and compares the pictures. A change of view needs UpdateBuildingVisibility before
 * the next Draw, while a new stage model is swapped in by the damage call itself. The camera that
 * draws stays where it is, so a row measured in one picture can be looked up in the next.
 */
#include "tests/world/models/PlacedModelGlFixture.h"
#include "tools/modelkit/TaggedModels.h"
#include "tools/modelkit/world/KitBuildings.h"
#include "world/buildings/BuildingViewers.h"
#include "world/buildings/Buildings.h"
#include "world/file/PlacementRecords.h"

#include <gtest/gtest.h>

#include <optional>

namespace worldtest {
namespace {

constexpr std::int32_t kMiddleColumn = 512;

// The local view as the battle's camera will install it: its yaw looks along +z, as the rig's camera does.
class TestViewers : public BuildingViewers {
public:
    std::vector<std::int32_t> SeenOccupiedBuildings() const override { return occupied; }
    // The yaw stays 0 and -1 says that no building lies under the camera, so just the pitch
    // varies.
    std::optional<Camera> View() const override { return Camera{0.0f, pitch, -1}; }

    std::vector<std::int32_t> occupied;
    float pitch = 1.0f;
};

class BuildingGlTest : public PlacedModelGlTest {
protected:
    void SetUp() override {
        PlacedModelGlTest::SetUp();
        buildingViewers.Install(viewers_);
    }
    void TearDown() override {
        buildingViewers.Remove(viewers_);
        FreeBuildings();
        PlacedModelGlTest::TearDown();
    }

    // The building in slot 0, read from the models folder as its chunk places it.
    static Building& Place(const char* name, const Vector3& position) {
        // Takes the bare file name, without the seven filler characters that precede a name in a
        // chunk.
        PlacementRecord record;
        record.fileName = name;
        record.position = position;
        auto building = std::make_unique<Building>(0);
        building->Place(record);
        // Slot and count are set by hand because no chunk reader runs here to keep them in step.
        TheBuildings.slots[0] = std::move(building);
        TheBuildings.count = 1;
        return *TheBuildings.slots[0];
    }

    // The middle column's runs of drawn pixels, from the top, as (first row, length).
    static std::vector<std::pair<std::int32_t, std::int32_t>> ColumnRuns(const std::vector<std::uint32_t>& pixels) {
        std::vector<std::pair<std::int32_t, std::int32_t>> runs;
        for (std::int32_t y = 0; y < 768; ++y) {
            // The top byte is masked off, as the colour alone tells a drawn pixel from the cleared
            // background.
            if ((enginetest::PixelAt(pixels, kMiddleColumn, y) & 0xFFFFFF) == kClear) {
                continue;
            }
            // A row joins the last run when it follows directly: rows 10, 11, 12 and 20 give (10,
            // 3) and (20, 1).
            if (!runs.empty() && runs.back().first + runs.back().second == y) {
                ++runs.back().second;
            } else {
                runs.emplace_back(y, 1);
            }
        }
        return runs;
    }

    static bool Drawn(const std::vector<std::uint32_t>& pixels, std::int32_t y) {
        return (enginetest::PixelAt(pixels, kMiddleColumn, y) & 0xFFFFFF) != kClear;
    }

    TestViewers viewers_;
};

TEST_F(BuildingGlTest, AnOpenBuildingLosesItsNearWallFromLowAndItsRoofFromAnyPitch) {
    // A wall on the model's +z side (towards the camera at heading 0) across the eye's height, and a roof above.
    WriteModel("models/Buildings/hut.dff",
               modelkit::MakeTaggedModel({{{0, 0, 3}, {{{"20 15"}, false}}}, {{0, 3, 0}, {{{"50"}, false}}}}, 1.0f));
    // Placing raises a building by 0.36, so taking that off puts the model's origin at the eye's
    // height: the wall box spans from 1 below to 1 above it, the roof box from 2 to 4 above.
    Place("hut.dff", {kEye.x, kEye.y - 0.36f, kEye.z + 12});
    UpdateBuildingVisibility();
    const std::vector<std::uint32_t> closed = Draw();
    const auto runs = ColumnRuns(closed);
    ASSERT_EQ(runs.size(), 2u) << "the roof above the wall";
    // The middle of a run lies well inside its box, away from edges where rounding could decide a
    // pixel.
    const std::int32_t roofRow = runs[0].first + runs[0].second / 2;
    const std::int32_t wallRow = runs[1].first + runs[1].second / 2;
    EXPECT_LT(runs[1].first, kMiddleRow);
    EXPECT_GT(runs[1].first + runs[1].second, kMiddleRow) << "the wall across the middle row";

    const struct {
        const char* what;
        bool occupied;
        float pitch;
        bool wall, roof;
    } cases[] = {
        {"closed from above", false, 1.0f, true, true}, {"closed from low", false, 0.3f, true, true},
        {"open from low", true, 0.3f, false, false},    {"open from the threshold pitch", true, 0.619252f, true, false},
        {"open from above", true, 1.0f, true, false},
    };
    // The pitch changes in the viewers but not in the camera that draws, so both rows stay valid
    // for each case.
    for (const auto& c : cases) {
        viewers_.occupied = c.occupied ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{};
        viewers_.pitch = c.pitch;
        UpdateBuildingVisibility();
        const std::vector<std::uint32_t> pixels = Draw();
        EXPECT_EQ(Drawn(pixels, wallRow), c.wall) << c.what;
        EXPECT_EQ(Drawn(pixels, roofRow), c.roof) << c.what;
    }
}

TEST_F(BuildingGlTest, PassingTheThresholdSwapsInTheStageModel) {
    for (std::int32_t stage = 0; stage <= 2; ++stage) {
        const std::string suffix = stage == 0 ? "" : std::string("d").append(std::to_string(stage));
        WriteModel(("models/Buildings/house" + suffix + ".dff").c_str(), modelkit::MakeTaggedHouse(stage));
    }
    // The house's walls stand 6 high, those of its last stage 2: the eye looks at the near wall 5 up.
    Building& house = Place("house.dff", {kEye.x, -0.36f, kEye.z + 15});
    const std::vector<std::uint32_t> whole = Draw();
    EXPECT_TRUE(Drawn(whole, kMiddleRow));

    // 41 passes the first threshold, and the 60 added further down bring the sum to 101, past the
    // second.
    FindNearestBuilding(house.position, 41.0f, 0);
    ASSERT_EQ(house.stage, 1);
    const std::vector<std::uint32_t> roofless = Draw();
    EXPECT_TRUE(Drawn(roofless, kMiddleRow));
    EXPECT_NE(roofless, whole) << "the first stage's roof is lower";

    FindNearestBuilding(house.position, 60.0f, 0);
    ASSERT_EQ(house.stage, 2);
    const std::vector<std::uint32_t> ruin = Draw();
    EXPECT_FALSE(Drawn(ruin, kMiddleRow)) << "the low walls leave the view open";
    const auto runs = ColumnRuns(ruin);
    ASSERT_FALSE(runs.empty());
    const std::int32_t low = runs.back().first + runs.back().second / 2;
    EXPECT_GT(runs.front().first, kMiddleRow) << "only the low walls";
    EXPECT_TRUE(Drawn(whole, low)) << "where the whole house stood too";
}

} // namespace
} // namespace worldtest
