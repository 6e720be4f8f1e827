#include "battle/records/Soldier.h"
#include "battle/records/SoldierModels.h"
#include "combat/AnimationPlayback.h"
#include "combat/BoneAdjustments.h"
#include "combat/FireEffects.h"
#include "combat/UnitAnimation.h"
#include "combat/UnitAnimationLoad.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "gamedata/AnimationTable.h"
#include "tests/world/models/PlacedModelGlFixture.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/units/SoldierClips.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/datakit/units/UnitAnimations.h"
#include "tools/modelkit/TaggedModels.h"
#include "tools/modelkit/units/UnitModelKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace combattest {
namespace {

using worldtest::Covered;
using worldtest::kAhead;

// The shots are only counted, by their tracers: this test watches the model.
class CountedShots : public combat::FireEffects {
public:
    CountedShots() { combat::fireEffects.Install(*this); }
    ~CountedShots() override { combat::fireEffects.Remove(*this); }
    CountedShots(const CountedShots&) = delete;
    CountedShots& operator=(const CountedShots&) = delete;

    void add_tracer(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/, float /*length*/,
                    std::int32_t /*weaponClass*/, std::int32_t /*weaponInstance*/) override {
        ++shots;
    }

    int shots = 0;
};

// The data set's rifleman drawn by the engine: his skinned figure and the kit's animations, the database rows of the
// kit, and the animation selection switching and playing them.
class UnitAnimationGlTest : public worldtest::PlacedModelGlTest {
protected:
    void SetUp() override {
        PlacedModelGlTest::SetUp();
        const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
        WriteModel("models/unit_dff/1001.dff",
                   modelkit::MakeFigureBelowBareRoot(skeleton.substr(engine::kChunkHeaderSize)));
        for (const datakit::UnitAnimationSample& file : datakit::UnitAnimationFiles()) {
            folder_.WriteFile(file.file, file.bytes);
        }
        for (const datakit::DataRow& row : datakit::UnitAnimationRows()) {
            rows_.push_back(std::stoi(row.Fields()[0]));
            RV_GameSystem::AnimationEntry& entry =
                RV_GameSystem::AnimationTable[static_cast<std::size_t>(rows_.back())];
            entry[0] = rows_.back();
            entry[1] = std::stoi(row.Fields()[1]);
            entry[2] = std::stoi(row.Fields()[2]);
            entry.SetFloat(3, std::stof(row.Fields()[3]));
            entry[4] = std::stoi(row.Fields()[6]);
            entry[5] = std::stoi(row.Fields()[4]);
            entry[6] = std::stoi(row.Fields()[8]);
            // The kit's follow-ons are codes of one model set's block, as the loader keeps them.
            entry[7] = std::stoi(row.Fields()[5]);
            entry[8] = std::stoi(row.Fields()[7]);
            RV_GameSystem::AnimationIndex[static_cast<std::size_t>(rows_.back())] = rows_.back();
        }
        rifleman_.unit_model_type = 1001;
        rifleman_.animation.posture = 1;
        rifleman_.animation.step_factor = 1.0f;
    }
    void TearDown() override {
        battle::free_unit_models(rifleman_);
        for (const std::int32_t number : rows_) {
            RV_GameSystem::AnimationTable[static_cast<std::size_t>(number)] = {};
            RV_GameSystem::AnimationIndex[static_cast<std::size_t>(number)] = 0;
        }
        PlacedModelGlTest::TearDown();
    }
    // Steps through the crouching fire from its start: the flash's frames ('#') and the others ('.'). The flash bone's
    // pixels are those that change when the same pose is drawn again with the flash scaled to nothing.
    std::string FireFlashes(std::int32_t firstNumber) {
        EXPECT_EQ(combat::set_animation(rifleman_, firstNumber + 10), 1);
        // A frame of 1/14 s each step: frames 1 to 9, the flash in frames 5-7.
        std::string flashes;
        for (int step = 0; step < 9; ++step) {
            combat::play_animation_step(rifleman_, 0.0f,
                                        1.001f * datakit::kKitFireDuration / (datakit::kKitFrames - 1));
            const std::vector<std::uint32_t> drawn = DrawRifleman();
            const float scale = rifleman_.animation.muzzle_scale;
            rifleman_.animation.muzzle_scale = 0.0f;
            const std::vector<std::uint32_t> unflashed = DrawRifleman();
            rifleman_.animation.muzzle_scale = scale;
            const bool shows = drawn != unflashed;
            EXPECT_EQ(shows, scale > 0.0f) << "step " << step;
            EXPECT_GT(Covered(drawn), 0);
            flashes += shows ? '#' : '.';
        }
        return flashes;
    }
    // His figure seen from the side, the muzzle toward the camera's right.
    std::vector<std::uint32_t> DrawRifleman() {
        ClumpWrapperClass* shown = rifleman_.models[static_cast<std::size_t>(rifleman_.model_in_use)];
        EXPECT_NE(shown, nullptr);
        if (shown != nullptr) {
            shown->SetPosition({kAhead.x, kAhead.y - 1.0f, kAhead.z - 7.0f});
            shown->SetHeading(1.5707964f);
        }
        // As in a battle step: the early pass places the model, then his step poses it.
        shell::Updateable::UpdateAll(0.035f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        engine::HierarchyUpdateMatrices(rifleman_.hierarchy);
        combat::apply_bone_adjustments(rifleman_.hierarchy, rifleman_);
        return Draw();
    }

    battle::soldier rifleman_;
    CountedShots fire_;

private:
    std::vector<std::int32_t> rows_;
};

TEST_F(UnitAnimationGlTest, TheMuzzleFlashShowsOnlyInsideTheFireWindow) {
    ASSERT_EQ(combat::set_animation(rifleman_, 1), 1);
    ASSERT_EQ(rifleman_.animation.model, 1001) << "his own figure, not the fallback";
    const std::int32_t resting = Covered(DrawRifleman());
    EXPECT_GT(resting, 0) << "the crouching rifleman stands in view";

    ASSERT_EQ(combat::set_animation(rifleman_, 19), 1);
    const std::vector<std::uint32_t> walking = DrawRifleman();
    combat::play_animation_step(rifleman_, 0.0f, 0.3f);
    EXPECT_NE(DrawRifleman(), walking) << "the walk moves his limbs";

    EXPECT_EQ(FireFlashes(0), "....###..");
    EXPECT_EQ(rifleman_.animation.record_index, 10);
    EXPECT_EQ(fire_.shots, 1) << "one shot at the fire frame";
}

// Each soldier of the data set as his unit's weapon arms him: the weapon's row gives his model, whose file the model
// kit writes, and his model set, whose animations the data kit writes; a row that names no model keeps the rifleman's
// and plays the rifle's set, so a row that names a set names its model too. His own weapon flashes at its muzzle in
// the fire window (the flash bone his set scales is the one his model's weapon carries) and one shot goes off.
TEST_F(UnitAnimationGlTest, EverySoldierOfTheDataSetFiresHisOwnWeapon) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    for (const datakit::Side side : {datakit::Side::Allied, datakit::Side::German}) {
        const bool german = side == datakit::Side::German;
        const std::vector<datakit::DataRow> weapons = datakit::SampleWeapons(side);
        for (const datakit::DataRow& unit : datakit::SampleUnits(side)) {
            const std::string& weaponId = unit.Fields()[10];
            const auto weapon = std::find_if(weapons.begin(), weapons.end(),
                                             [&](const datakit::DataRow& row) { return row.Fields()[2] == weaponId; });
            ASSERT_NE(weapon, weapons.end()) << weaponId;
            SCOPED_TRACE(unit.Fields()[0] + " with " + weapon->Fields()[0]);
            std::int32_t modelType = std::stoi(weapon->Fields()[1]);
            std::int32_t modelSet = std::stoi(weapon->Fields()[3]);
            if (modelType == -1) {
                EXPECT_EQ(modelSet, 0) << "a set without its model is dropped";
                modelType = german ? modelkit::kGermanSoldierModel : modelkit::kAlliedSoldierModel;
                modelSet = 0;
            }
            const auto soldier = std::find_if(
                modelkit::kKitSoldierModels.begin(), modelkit::kKitSoldierModels.end(),
                [&](const modelkit::KitSoldierModel& kit) { return (german ? kit.german : kit.allied) == modelType; });
            ASSERT_NE(soldier, modelkit::kKitSoldierModels.end()) << "the model kit writes model " << modelType;
            const std::string file = "models/unit_dff/" + std::to_string(modelType) + ".dff";
            WriteModel(file.c_str(),
                       modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), german, soldier->weapon));
            battle::free_unit_models(rifleman_);
            rifleman_.animation = battle::UnitAnimationRecord();
            rifleman_.unit_model_type = modelType;
            rifleman_.model_set = modelSet;
            rifleman_.animation.posture = 1;
            rifleman_.animation.step_factor = 1.0f;
            fire_.shots = 0;
            EXPECT_EQ(FireFlashes(modelSet * 500), "....###..");
            EXPECT_EQ(rifleman_.animation.model, modelType) << "his own figure, not the fallback";
            EXPECT_EQ(fire_.shots, 1);
        }
    }
}

TEST_F(UnitAnimationGlTest, AFallEndsOnTheGroundAndStaysThere) {
    // Upright and falling, stepped on well past the fall's end: its last pose is kept, never its first again.
    ASSERT_EQ(combat::set_animation(rifleman_, 46), 1);
    const float duration = rifleman_.animation.duration;
    const auto height = [this](std::size_t node) { return rifleman_.hierarchy->matrixArray[node].position.y; };
    EXPECT_GT(height(4), 1.5f) << "he starts on his feet";
    std::string shown;
    for (float time = 0.0f; time < 3.0f * duration; time += 0.035f) {
        combat::play_animation_step(rifleman_, 0.0f, 0.035f);
        if (rifleman_.animation.time >= duration) {
            shown += height(0) < 0.3f && height(4) < 0.4f ? '_' : '|';
        }
    }
    EXPECT_EQ(shown, std::string(shown.size(), '_')) << "pelvis and head stay on the ground";
    EXPECT_GT(shown.size(), 40u);
}

TEST_F(UnitAnimationGlTest, MissingFilesFallBack) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    for (const char* fallback : {"models/22001.dff", "models/22002.dff"}) {
        WriteModel(fallback, modelkit::MakeFigureBelowBareRoot(skeleton.substr(engine::kChunkHeaderSize)));
    }
    struct Case {
        const char* name;
        std::int32_t modelType, number;
        // The model shown, and the file the animation came from (its length tells: rests last 3 s, fire 1 s).
        std::int32_t model;
        float duration;
    };
    const Case cases[] = {
        {"an animation without its file", 1001, 7, 1001, datakit::kSoldierIdleDuration},
        {"a number outside the folders", 1001, 21000, 1001, datakit::kSoldierIdleDuration},
        {"a model without its file", 4242, 10, 4242, datakit::kSoldierIdleDuration},
        {"both found", 1001, 10, 1001, datakit::kKitFireDuration},
    };
    // The default index: number 7 plays record 7.
    const auto index = RV_GameSystem::AnimationIndex;
    RV_GameSystem::BuildAnimationIndexTable();
    for (const Case& c : cases) {
        battle::soldier unit;
        unit.unit_model_type = c.modelType;
        ASSERT_EQ(combat::set_animation(unit, c.number), 1) << c.name;
        EXPECT_EQ(unit.animation.model, c.model) << c.name;
        EXPECT_FLOAT_EQ(unit.animation.duration, c.duration) << c.name;
        battle::free_unit_models(unit);
    }
    RV_GameSystem::AnimationIndex = index;

    // The second model's animation takes a "b" after its name, and 26666 without a file shows 22002.
    RV_GameSystem::AnimationTable[44][8] = 2;
    ASSERT_EQ(combat::set_animation(rifleman_, 44), 1);
    ASSERT_NE(rifleman_.models[2], nullptr);
    EXPECT_NE(rifleman_.models[2]->GetClump(), nullptr);
    EXPECT_NE(rifleman_.models[2]->GetAnimation(), nullptr);

    combat::preload_rifle_animations();
    const datakit::WeaponHold& rifle = datakit::HoldOf(datakit::WeaponKind::Rifle);
    EXPECT_EQ(combat::posture_turn_times,
              (std::array<float, 3>{datakit::TurnClip(datakit::Posture::Prone, rifle, true).Duration(),
                                    datakit::TurnClip(datakit::Posture::Crouching, rifle, true).Duration(),
                                    datakit::TurnClip(datakit::Posture::Standing, rifle, false).Duration()}));
    combat::posture_turn_times = {1.0f, 1.0f, 1.0f};
}

} // namespace
} // namespace combattest
