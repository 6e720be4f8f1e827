/*
 * Checks how scenery placements become models in the manager's list, how near-only models hide
 * with distance, and how the list is emptied. Placements are encoded as a payload and read by
 * ModelsChunk, which offers them to the installed water taker; those it declines are loaded into
 * the manager. The chunk is handed no manager, so SetUp must point TheModelManager at the
 * fixture's before a read.
 */
#include "world/models/ModelManager.h"
#include "engine/world/atomic/Atomic.h"
#include "tests/world/models/ModelFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/modelkit/KitModels.h"
#include "world/ViewerPosition.h"
#include "world/collide/LineHitList.h"
#include "world/models/ClumpAtomics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace worldtest {
namespace {

// The water animation's part: it keeps the surfaces whose names it knows.
class WaterSurfaces : public SceneryModelTaker {
public:
    // The name comes without the placement's first seven characters, so "1234567water_2.DFF"
    // matches here as "water_2.DFF". The comparison is exact, including case. Returning false
    // leaves the model to the manager.
    bool TakeModel(const std::string& name, const engine::Vector3& position, float heading) override {
        if (name != "water_2.DFF") {
            return false;
        }
        kept.push_back({name, position, heading});
        return true;
    }
    struct Kept {
        std::string name;
        engine::Vector3 position;
        float heading;
    };
    std::vector<Kept> kept;
};

class ModelManagerTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TheModelManager = &manager_;
        // The tree must be on disk before a test loads it, and building it needs the engine that
        // the base SetUp starts.
        Write("models/wrenns_objects/tree.dff", FileOf(modelkit::MakeTree()));
    }
    void TearDown() override {
        // The models go before the base class destroys the world, and the global is reset because
        // manager_ dies with the fixture.
        manager_.Clear();
        TheModelManager = nullptr;
        ModelTest::TearDown();
    }

    // The result is the chunk reader's own: it stays true for a placement whose file is missing or
    // whose name is too short, and such a placement just adds no model.
    static bool Read(const std::vector<datakit::WldPlacement>& placements) {
        const std::string payload = datakit::WldPlacementPayload(placements);
        MemoryWorldStream stream(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        ModelsChunk chunk;
        return chunk.ReadPayload(stream, static_cast<std::int32_t>(payload.size()));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ManagedModel* model = manager_.First(); model != nullptr; model = model->next) {
            names.emplace_back(model->ModelName());
        }
        return names;
    }

    ModelManager manager_;
};

TEST_F(ModelManagerTest, TheChunkPlacesTheModelsTheWaterLeaves) {
    WaterSurfaces water;
    QN_Util::ScopedInstall lent(waterModelTaker, water);
    const struct {
        const char* what;
        std::vector<datakit::WldPlacement> placements;
        std::vector<std::string> names;
        std::size_t water;
    } cases[] = {
        {"none", {}, {}, 0},
        {"a tree", {{"1234567tree.dff", 0.5f, {3.0f, 4.0f, 5.0f}}}, {"models\\wrenns_objects\\tree.dff"}, 0},
        {"a missing file", {{"1234567gone.dff", 0.0f, {}}}, {}, 0},
        {"only the fillers", {{"1234567", 0.0f, {}}}, {}, 0},
        {"a short name", {{"tree", 0.0f, {}}}, {}, 0},
        {"water first",
         {{"1234567water_2.DFF", 90.0f, {6.0f, 1.0f, 7.0f}}, {"1234567tree.dff", 0.0f, {}}},
         {"models\\wrenns_objects\\tree.dff"},
         1},
    };
    for (const auto& c : cases) {
        // The manager and the water taker outlive each case, so both start empty. The water case
        // stands last because the checks after the loop read what it left.
        manager_.Clear();
        water.kept.clear();
        EXPECT_TRUE(Read(c.placements)) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(water.kept.size(), c.water) << c.what;
    }
    ASSERT_EQ(water.kept.size(), 1u);
    // The file holds y 1.0 and the taker gets 0.9, so the height is lowered by 0.1 before the
    // water is asked. The heading passes through unchanged.
    EXPECT_FLOAT_EQ(water.kept[0].position.y, 0.9f);
    EXPECT_FLOAT_EQ(water.kept[0].heading, 90.0f) << "handed on as the file holds it";
}

TEST_F(ModelManagerTest, SceneryIsLoweredAndNeverBlocksALine) {
    ASSERT_TRUE(Read({{"1234567tree.dff", 0.5f, {3.0f, 4.0f, 5.0f}}}));
    const ManagedModel* tree = manager_.First();
    ASSERT_NE(tree, nullptr);
    EXPECT_FLOAT_EQ(tree->GetPosition().y, 3.9f);
    EXPECT_FLOAT_EQ(tree->GetHeading(), 0.5f);
    EXPECT_EQ(tree->PartCount(), 0);
    EXPECT_EQ(tree->category, Collideable::CategoryNone);
    EXPECT_EQ(tree->nearOnly, 0);
    shell::Updateable::UpdateAll(0.035f, 0);
    // The line drops from y 20 to -20 straight through the tree's x 3 and z 5. A mask of -1 has
    // every category bit set, so the miss comes from the tree, which has no parts and no category.
    EXPECT_FALSE(Collideable::AnyHitOnLine({3.0f, 20.0f, 5.0f}, {3.0f, -20.0f, 5.0f}, -1));
}

TEST_F(ModelManagerTest, OnlyNearOnlyModelsHideFarFromTheViewer) {
    ASSERT_TRUE(manager_.AddModel("models\\wrenns_objects\\tree.dff", {0.0f, 0.0f, 0.0f}, 0.0f));
    auto nearOnly = std::make_unique<ManagedModel>();
    ASSERT_EQ(nearOnly->LoadClump("models\\wrenns_objects\\tree.dff", ClumpWrapperClass::kPartsNone), 1);
    nearOnly->nearOnly = 1;
    // Ownership passes to the manager's list, whose Clear destroys its models. Until here the
    // unique_ptr frees the model if the load check fails.
    ManagedModel* near = nearOnly.release();
    manager_.AddToList(near);
    // AddToList puts a model at the head, so the one added earlier by AddModel comes next.
    const ManagedModel* always = near->next;
    const auto flags = [](const ManagedModel* model) { return ClumpAtomics(model->GetClump()).front()->object.flags; };
    const std::uint8_t shown = engine::AtomicRender | engine::AtomicCollisionTest;
    const struct {
        engine::Vector3 viewer;
        // With the model at the origin, (30, 0, 40) is exactly 50 away and still shows. Raising y
        // to 0.1 gives the square root of 2500.01, just over 50, and clears the flags. The last
        // case, 5 away, proves that they come back.
        std::uint8_t nearFlags;
    } cases[] = {{{30.0f, 0.0f, 40.0f}, shown}, {{30.0f, 0.1f, 40.0f}, 0}, {{3.0f, 0.0f, 4.0f}, shown}};
    for (const auto& c : cases) {
        ViewerPosition = c.viewer;
        manager_.Update(0.035f);
        EXPECT_EQ(flags(near), c.nearFlags);
        EXPECT_EQ(flags(always), shown);
    }
    // The viewer's position is global and would otherwise carry over into later tests.
    ViewerPosition = {0.0f, 0.0f, 0.0f};
}

TEST_F(ModelManagerTest, ClearingEmptiesTheListAndAgainIsHarmless) {
    // Neither failed load may leave an entry behind; the count of 2 after the read below would
    // show it.
    EXPECT_FALSE(manager_.AddModel("models\\wrenns_objects\\gone.dff", {}, 0.0f));
    EXPECT_FALSE(manager_.AddModel(ModelManager::kFolder, {}, 0.0f)) << "the bare folder is no file";
    ASSERT_TRUE(Read({{"1234567tree.dff", 0.0f, {}}, {"1234567tree.dff", 0.0f, {}}}));
    EXPECT_EQ(Names().size(), 2u);
    // The second model is passed on purpose: a model that is not at the head must leave the list
    // as it is.
    manager_.RemoveHead(manager_.First()->next);
    EXPECT_EQ(Names().size(), 2u) << "only the head comes off";
    manager_.Clear();
    EXPECT_EQ(manager_.First(), nullptr);
    // No wrapper is left alive, so clearing destroys the models and does not merely unlink them.
    EXPECT_EQ(ClumpWrapperClass::FirstWrapper(), nullptr);
    manager_.Clear();
    EXPECT_EQ(manager_.First(), nullptr);
}

} // namespace
} // namespace worldtest
