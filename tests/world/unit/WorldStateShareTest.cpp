/*
 * The tests build a world, change it and compare state hashes taken from the world's slot alone.
 * WorldShareOnly asks the registered contributor anew on each call, so a hash shows the world at
 * that moment, or the share kept from a finished battle. Placed models and dividers enter the hash
 * by existing, with no call to add them. The environment has to be running for this: after its
 * shut-down the slot gives null.
 */
#include "world/WorldStateShare.h"

#include "shell/base/Neighbours.h"
#include "world/EnvironmentSystem.h"
#include "world/dividers/DividerClass.h"
#include "world/models/ClumpWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QN_Util::StateHashShares WorldShareOnly() {
    // The other slots stay null, so a change in the hash can come only from the world.
    QN_Util::StateHashShares shares{};
    shares[static_cast<std::size_t>(QN_Util::StateHashSlot::World)] =
        QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::World)].Get();
    return shares;
}

// Placed models made and moved alike, as one event log replayed gives them.
std::uint64_t HashOfPlacedModels(float lastHeading) {
    std::vector<std::unique_ptr<ClumpWrapperClass>> models;
    for (std::int32_t i = 0; i < 3; ++i) {
        models.push_back(std::make_unique<ClumpWrapperClass>());
        models.back()->SetPosition({static_cast<float>(i), 0, 5});
    }
    // Only the last of the three models is turned, so a differing hash shows that a single heading
    // counts.
    models.back()->SetHeading(lastHeading);
    // The hash is worked out before the vector is destroyed, so the three models are in it and yet
    // are gone when the caller goes on.
    return QN_Util::ComputeStateHash(WorldShareOnly());
}

TEST(WorldStateShareTest, TheEnvironmentHashesItsPlacedModelsWhileItRuns) {
    EnvironmentInitParams params;
    params.createSky = false;
    ASSERT_TRUE(InitEnvironmentSystem(params));
    ASSERT_NE(WorldShareOnly()[static_cast<std::size_t>(QN_Util::StateHashSlot::World)], nullptr);

    const std::uint64_t empty = QN_Util::ComputeStateHash(WorldShareOnly());
    const std::uint64_t placed = HashOfPlacedModels(1.0f);
    EXPECT_NE(placed, empty);
    EXPECT_EQ(HashOfPlacedModels(1.0f), placed) << "built twice alike, hashed alike";
    EXPECT_NE(HashOfPlacedModels(1.5f), placed);
    EXPECT_EQ(QN_Util::ComputeStateHash(WorldShareOnly()), empty) << "deleted models leave no trace";

    EXPECT_TRUE(ShutdownEnvironmentSystem());
    EXPECT_EQ(WorldShareOnly()[static_cast<std::size_t>(QN_Util::StateHashSlot::World)], nullptr);
}

TEST(WorldStateShareTest, DividersJoinTheHashAsBuilt) {
    EnvironmentInitParams params;
    params.createSky = false;
    ASSERT_TRUE(InitEnvironmentSystem(params));
    const std::uint64_t empty = QN_Util::ComputeStateHash(WorldShareOnly());
    PointList path;
    path.count = 2;
    path.points[1].position = {12.0f, 0.0f, 0.0f};
    // The returned pointer does not own the divider: FreeAllDividers or the environment's
    // shut-down deletes it, after which the pointer must not be used.
    auto build = [&](float width) {
        auto* divider = new DividerClass();
        divider->BuildFromPath(path, width, 1.0f, "wall.bmp");
        return divider;
    };
    DividerClass* wall = build(1.0f);
    const std::uint64_t built = QN_Util::ComputeStateHash(WorldShareOnly());
    EXPECT_NE(built, empty);
    // The path and width stay as they were, so the hash can differ only through the broken
    // segment.
    wall->Segment(2).SetBroken(true);
    EXPECT_NE(QN_Util::ComputeStateHash(WorldShareOnly()), built);
    // The old divider has to go before the same one is built again, or the hash would cover two.
    FreeAllDividers();
    build(1.0f);
    EXPECT_EQ(QN_Util::ComputeStateHash(WorldShareOnly()), built) << "built twice alike, hashed alike";
    FreeAllDividers();
    build(0.5f);
    EXPECT_NE(QN_Util::ComputeStateHash(WorldShareOnly()), built);
    EXPECT_TRUE(ShutdownEnvironmentSystem());
    EXPECT_EQ(DividerClass::First(), nullptr) << "shut-down deletes every divider";
}

// A battle that has finished or not, as its record says.
class EndingBattle : public shell::BattleServices {
public:
    bool BattleFinished() const override { return finished; }
    bool finished = false;
};

// Once the battle has finished, its world's share stays what the finished world gave, while each machine takes the
// world down at a step of its own; the next battle's world is hashed as it runs.
TEST(WorldStateShareTest, AFinishedBattlesWorldKeepsItsShareThroughTheTakingDown) {
    EnvironmentInitParams params;
    params.createSky = false;
    ASSERT_TRUE(InitEnvironmentSystem(params));
    EndingBattle battle;
    // Declared after battle, so the installation ends before the object it points to does.
    const QN_Util::ScopedInstall<decltype(shell::battleServices)> installed(shell::battleServices, battle);
    const std::uint64_t empty = QN_Util::ComputeStateHash(WorldShareOnly());
    auto model = std::make_unique<ClumpWrapperClass>();
    model->SetPosition({1, 0, 5});
    const std::uint64_t running = QN_Util::ComputeStateHash(WorldShareOnly());
    ASSERT_NE(running, empty);

    battle.finished = true;
    // Asked for after the battle's end while the model still stands: this is the value that must
    // hold once the model is gone.
    const std::uint64_t finished = QN_Util::ComputeStateHash(WorldShareOnly());
    model.reset();
    EXPECT_EQ(QN_Util::ComputeStateHash(WorldShareOnly()), finished) << "the world taken down";

    battle.finished = false;
    // With the battle no longer finished, the kept share gives way to the live world, which now
    // holds no model.
    EXPECT_EQ(QN_Util::ComputeStateHash(WorldShareOnly()), empty) << "the next battle's world, as it is";
    model = std::make_unique<ClumpWrapperClass>();
    // Another x than the first model's 1, so a share kept over from the first battle would show up
    // as an equal hash.
    model->SetPosition({2, 0, 5});
    battle.finished = true;
    EXPECT_NE(QN_Util::ComputeStateHash(WorldShareOnly()), finished) << "each finish takes its own world";
    model.reset();
    EXPECT_TRUE(ShutdownEnvironmentSystem());
}

} // namespace
