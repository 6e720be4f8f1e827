#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierModels.h"
#include "battle/records/TeamRecord.h"
#include "combat/UnitAnimationLoad.h"
#include "combat/UnitModels.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "gamedata/AnimationTable.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/units/UnitModelKit.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ClumpWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace combat::test {
namespace {

constexpr std::int32_t kTankKind = 0;
constexpr battle::TeamRecordIndex kTankRecord = 5;
constexpr std::int32_t kTankModel = 8001;

// A soldier or a tank switched to an animation, as the battle does, with only the model kit's files about.
class UnitModelLoad : public worldtest::ModelTest {
protected:
    UnitModelLoad() { reset_unit_models(); }
    void TearDown() override {
        // His models go before the engine does.
        free_unit_models(unit_);
        battle::team_record_table[static_cast<std::size_t>(kTankRecord)] = nullptr;
        RV_GameSystem::AnimationIndex[static_cast<std::size_t>(kTankModel)] = savedIndex_;
        reset_unit_models();
        worldtest::ModelTest::TearDown();
    }

    const ClumpWrapperClass& Shown() const { return *unit_.shown_model(); }

    battle::soldier unit_;
    std::int32_t savedIndex_ = RV_GameSystem::AnimationIndex[static_cast<std::size_t>(kTankModel)];
};

TEST_F(UnitModelLoad, ASoldierIsMadeFromHisPatchedModelWithItsDetailLevels) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    Write("models/unit_dff/1001.dff",
          FileOf(modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), false)));
    unit_.unit_model_type = 1001;
    ASSERT_EQ(set_animation(unit_, 1), 1);
    ASSERT_NE(Shown().GetClump(), nullptr);
    // Made from the patched bytes, so no file name is kept; the 22001 fallback would have one.
    EXPECT_STREQ(Shown().ModelName(), "");
    for (const engine::Atomic* atomic : ClumpAtomics(Shown().GetClump())) {
        EXPECT_FLOAT_EQ(engine::LODAtomicGetRange(atomic), kModelDetailRange);
    }
}

TEST_F(UnitModelLoad, ASoldierSwitchedToAnotherModelLeavesNoAnimationInTheUnloadedOne) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    for (const char* file : {"models/unit_dff/1001.dff", "models/unit_dff/1002.dff"}) {
        Write(file, FileOf(modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), false)));
    }
    // Without a file of its own the action plays the fallback.
    Write("models/22001.anm", datakit::AnimationChunk(datakit::PlayOrderedAnimation(datakit::SoldierWalk(),
                                                                                    datakit::kSoldierWalkDuration)));
    unit_.unit_model_type = 1001;
    ASSERT_EQ(set_animation(unit_, 1), 1);
    const std::size_t first = static_cast<std::size_t>(unit_.model_in_use == 1 ? 1 : 0);
    unit_.unit_model_type = 1002;
    ASSERT_EQ(set_animation(unit_, 1), 1);
    ASSERT_NE(static_cast<std::size_t>(unit_.model_in_use == 1 ? 1 : 0), first);
    EXPECT_NE(Shown().GetAnimation(), nullptr);
    // The first model's animation was freed with it; the models' release at the end frees only the shown one's.
    EXPECT_EQ(unit_.models[first]->GetClump(), nullptr);
    EXPECT_EQ(unit_.models[first]->GetAnimation(), nullptr);
    EXPECT_EQ(unit_.models[first]->GetHierarchy(), nullptr);
}

// A vehicle team's record of a type whose model number is given, with no weapons, in the battle's table.
std::unique_ptr<battle::team_record> VehicleRecord(std::int32_t model) {
    auto record = std::make_unique<battle::team_record>();
    record->index = kTankRecord;
    record->model_base = model;
    record->vehicle[battle::team_record::kVehicleKindColumn] = kTankKind;
    for (int list = 0; list < battle::team_record::kSlotLists; ++list) {
        for (int mount = 0; mount < battle::team_record::kMounts; ++mount) {
            record->vehicle[static_cast<std::size_t>(battle::team_record::mount_weapon_column(list, mount))] =
                battle::kNone;
        }
    }
    battle::team_record_table[static_cast<std::size_t>(kTankRecord)] = record.get();
    return record;
}

TEST_F(UnitModelLoad, ATankReadsItsFramesFromItsModel) {
    Write("models/vehicle/8001.dff", FileOf(modelkit::MakeCodedVehicle({kTankModel, true, 0, 0, 0})));
    const std::unique_ptr<battle::team_record> record = VehicleRecord(kTankModel);
    RV_GameSystem::AnimationIndex[static_cast<std::size_t>(kTankModel)] = kTankModel;
    unit_.kind = 2;
    unit_.own_record = kTankRecord;

    ASSERT_EQ(set_animation(unit_, kTankModel), 1);
    ASSERT_NE(Shown().GetClump(), nullptr);
    EXPECT_STREQ(Shown().ModelName(), "");
    EXPECT_EQ(record->wheel_count, 8);
    EXPECT_EQ(record->turret_present, 1);
    EXPECT_EQ(record->crew_figure_count, 1);
}

// Each vehicle type of the data kit names by its model number a model the model kit writes, so that it shows its own
// hull (and turret) rather than the fallback model, which has neither turret nor mounts.
TEST_F(UnitModelLoad, EveryKitVehicleTypeShowsTheKitModelOfItsNumber) {
    for (const datakit::Side side : {datakit::Side::Allied, datakit::Side::German}) {
        for (const datakit::DataRow& type : datakit::SampleVehicles(side)) {
            const std::int32_t number = std::stoi(type.Fields().at(3));
            const auto* model = std::ranges::find(modelkit::kKitVehicleModels, number, &modelkit::KitVehicleModel::id);
            ASSERT_NE(model, modelkit::kKitVehicleModels.end()) << type.Fields()[0] << " names model " << number;
            Write("models/vehicle/" + std::to_string(number) + ".dff", FileOf(modelkit::MakeCodedVehicle(*model)));
            const std::unique_ptr<battle::team_record> record = VehicleRecord(number);
            const std::int32_t saved = RV_GameSystem::AnimationIndex[static_cast<std::size_t>(number)];
            RV_GameSystem::AnimationIndex[static_cast<std::size_t>(number)] = number;
            battle::soldier unit;
            unit.kind = 2;
            unit.own_record = kTankRecord;
            EXPECT_EQ(set_animation(unit, number), 1);
            RV_GameSystem::AnimationIndex[static_cast<std::size_t>(number)] = saved;
            ASSERT_NE(unit.shown_model(), nullptr);
            EXPECT_NE(unit.shown_model()->GetClump(), nullptr) << number;
            // Its own bytes keep no file name; the fallback model would.
            EXPECT_STREQ(unit.shown_model()->ModelName(), "") << number;
            EXPECT_EQ(record->turret_present, model->turret ? 1 : 0) << number;
            EXPECT_EQ(record->turret_mounts[0].frame != nullptr, model->turret) << number;
            free_unit_models(unit);
            battle::team_record_table[static_cast<std::size_t>(kTankRecord)] = nullptr;
        }
    }
}

} // namespace
} // namespace combat::test
