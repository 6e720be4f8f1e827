/*
 * Builds small vehicle models out of tagged boxes or the model kit, has read_model_frames sort
 * their frames into a team_record, and checks which wheels, mounts, muzzles and crew come out. The
 * tests get their record through the fixture's Read, except the skinned figure test, which fills
 * one of its own. The fixture also puts one gun into the shared weapon tables, so that a muzzle
 * code naming its id can be matched to the turret's mount. Later tests turn the frames found this
 * way and compare world positions before and after, which needs the frame hierarchy synced before
 * each reading.
 */
#include "combat/VehicleFrames.h"
#include "combat/VehicleAngles.h"

#include "battle/records/BattleTables.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/toolkits/Random.h"
#include "tests/combat/WeaponTableFixture.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/TaggedModels.h"
#include "tools/modelkit/units/UnitModelKit.h"
#include "util/RandomDraws.h"
#include "world/models/ClumpAtomics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace combat::test {
namespace {

using battle::team_record;
using modelkit::TaggedBox;

// The tests expect a turret code to be honoured on kind 0 and ignored on kind 4.
constexpr std::int32_t kTankKind = 0;
constexpr std::int32_t kFixedKind = 4;
constexpr std::int32_t kGunRow = 3;
// The id a model's muzzle code must carry to reach the gun: the code names this id, while the
// record holds the instance index, whose weapon_row leads to the table row with the id.
constexpr std::int32_t kGunId = 1002;
constexpr battle::WeaponInstanceIndex kGunInstance = 7;

// Empty codes give a box without a tag entry, which differs from a tag that holds empty text.
TaggedBox Box(engine::Vector3 centre, const std::string& codes) {
    if (codes.empty()) {
        return {centre, {}};
    }
    return {centre, {{{codes}, false}}};
}

// Each copy ends in a space so that the codes stay separate words. The length matters, because a
// frame's text is limited: 31 copies of "1 0.5" take 31 * 6 = 186 characters and fit one frame,
// while 101 crew codes of 5 characters would not.
std::string Repeated(const std::string& code, int times) {
    std::string text;
    for (int n = 0; n < times; ++n) {
        text += code + " ";
    }
    return text;
}

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The drawn vertices of the atomics hung on the frame, in the world.
std::vector<engine::Vector3> DrawnOn(engine::Clump* clump, engine::EngineFrame* frame) {
    // A caller may just have turned a frame, so pending changes must reach the world matrices
    // before one is read.
    engine::FrameSyncDirty();
    const engine::Matrix& placed = *engine::FrameGetWorldMatrix(frame);
    std::vector<engine::Vector3> drawn;
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        // Only atomics hung directly on this frame count; those on its child frames are left out.
        if (engine::AtomicGetFrame(atomic) != frame) {
            continue;
        }
        const engine::Geometry& geometry = *atomic->geometry;
        for (std::int32_t v = 0; v < geometry.numVertices; ++v) {
            const engine::Vector3& local = geometry.morphTargets[0].positions[v];
            // Takes the vertex from the frame's axes to the world: right * x + up * y + at * z +
            // position. With unturned axes and a frame at (10, 0, 0), the vertex (1, 2, 3) lands
            // at (11, 2, 3).
            drawn.push_back(
                engine::Vector3Add(engine::Vector3Add(engine::Vector3Scale(placed.right, local.x),
                                                      engine::Vector3Scale(placed.up, local.y)),
                                   engine::Vector3Add(engine::Vector3Scale(placed.at, local.z), placed.position)));
        }
    }
    return drawn;
}

// Owns the model and the record of the latest Read, and lends its gun to the global instance table
// for as long as the test lives.
class VehicleFrames : public worldtest::ModelTest {
protected:
    // The table needs kGunRow + 1 = 4 rows for row 3 to exist.
    VehicleFrames() : weapons_(kGunRow + 1) {
        weapons_.Set(kGunRow, {{battle::weapon_column::kId, kGunId}});
        gun_.weapon_row = kGunRow;
        battle::weapon_instance_table[kGunInstance] = &gun_;
    }
    ~VehicleFrames() override {
        // The global table outlives the fixture, so the slot is cleared before gun_ goes away and
        // leaves it dangling.
        battle::weapon_instance_table[kGunInstance] = nullptr;
        if (clump_ != nullptr) {
            engine::ClumpDestroy(clump_);
        }
    }

    // Reads the boxes' model into a fresh record of the kind whose turret mount 0 holds the gun.
    team_record& Read(const std::vector<TaggedBox>& boxes, std::int32_t kind = kTankKind) {
        return Read(modelkit::MakeTaggedModel(boxes, 0.25f), kind);
    }
    // Takes ownership of the clump. The previous clump and record are destroyed here, so a
    // reference returned by an earlier Read must not be used after the next one.
    team_record& Read(engine::Clump* clump, std::int32_t kind) {
        if (clump_ != nullptr) {
            engine::ClumpDestroy(clump_);
        }
        record_ = std::make_unique<team_record>();
        record_->vehicle[team_record::kVehicleKindColumn] = kind;
        // Empties the weapon columns first, so that the gun set below is the one weapon the record
        // carries and a muzzle code can match no other mount.
        for (int list = 0; list < team_record::kSlotLists; ++list) {
            for (int mount = 0; mount < team_record::kMounts; ++mount) {
                record_->vehicle[static_cast<std::size_t>(team_record::mount_weapon_column(list, mount))] =
                    battle::kNone;
            }
        }
        // List 1, mount 0 is the slot the tests later find as mounts[4] and as turret_mounts[0].
        record_->vehicle[static_cast<std::size_t>(team_record::mount_weapon_column(1, 0))] = kGunInstance;
        clump_ = clump;
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns a reference.
        EXPECT_NE(clump_, nullptr);
        EXPECT_EQ(read_model_frames(*record_, clump_), 1);
        return *record_;
    }

    combat_test::WeaponTableFixture weapons_;
    battle::weapon_instance gun_{};
    std::unique_ptr<team_record> record_;
    // A raw owning pointer: Read frees it before taking another, and the destructor frees the
    // last.
    engine::Clump* clump_ = nullptr;
};

TEST_F(VehicleFrames, CodesFillTheRecord) {
    // Each string in codes becomes one box. The limits are tested one past the end: 31 wheel codes
    // keep 30, and 30 + 30 + 30 + 11 = 101 crew codes count as 100. In the last row the words do
    // not stop the reading, so the 1569 after "crewman" still counts.
    const struct {
        const char* name;
        std::vector<std::string> codes;
        std::int32_t kind;
        std::int32_t wheels;
        bool turret;
        std::int32_t crew;
        bool sight;
        bool hidden;
    } cases[] = {
        {"no codes", {"", ""}, kTankKind, 0, false, 0, false, false},
        {"two wheels", {"1 0.5", "2 0.5"}, kTankKind, 2, false, 0, false, false},
        {"wheels beyond 30 are ignored", {Repeated("1 0.5", 31)}, kTankKind, 30, false, 0, false, false},
        {"a turret", {"100 360 360"}, kTankKind, 0, true, 0, false, false},
        {"no turret from kind 4 on", {"100 360 360"}, kFixedKind, 0, false, 0, false, false},
        // A frame's text holds at most 255 characters, so the crew codes are spread over four frames.
        {"crew beyond 100 are ignored",
         {Repeated("1500", 30), Repeated("1501", 30), Repeated("1502", 30), Repeated("1569", 11)},
         kTankKind,
         0,
         false,
         100,
         false,
         false},
        {"sight and hidden parts", {"200", "2000", "3000"}, kTankKind, 0, false, 0, true, true},
        {"a word reads as 0", {"crewman 1569", "turret"}, kTankKind, 0, false, 1, false, false},
    };
    for (const auto& c : cases) {
        std::vector<TaggedBox> boxes;
        for (const std::string& codes : c.codes) {
            // The index serves as x, so the boxes stand one unit apart.
            boxes.push_back(Box({static_cast<float>(boxes.size()), 0, 0}, codes));
        }
        // The counter keeps running across cases, so only the difference is compared. Building the
        // model falls between the two readings too and must draw nothing. In the 31 wheel case the
        // difference is 30: an ignored wheel uses no draw.
        const std::int32_t drawsBefore = QN_Util::EngineRandDrawCount;
        const team_record& record = Read(boxes, c.kind);
        EXPECT_EQ(record.wheel_count, c.wheels) << c.name;
        // One engine draw per wheel kept.
        EXPECT_EQ(QN_Util::EngineRandDrawCount - drawsBefore, c.wheels) << c.name;
        for (std::int32_t w = 0; w < c.wheels; ++w) {
            const battle::VehicleWheel& wheel = record.wheels[static_cast<std::size_t>(w)];
            EXPECT_TRUE(wheel.side == 1 || wheel.side == 2) << c.name;
            EXPECT_FLOAT_EQ(wheel.size, 0.5f) << c.name;
            EXPECT_TRUE(wheel.angle >= 0.0f && wheel.angle < 360.0f) << c.name;
            EXPECT_NE(wheel.frame, nullptr) << c.name;
        }
        EXPECT_EQ(record.turret_present != 0, c.turret) << c.name;
        EXPECT_EQ(record.crew_figure_count, c.crew) << c.name;
        EXPECT_EQ(record.sight_frame != nullptr, c.sight) << c.name;
        // Both entries must be set for true, so a false row shows only that they are not both
        // filled.
        EXPECT_EQ(record.hidden_parts[0] != nullptr && record.hidden_parts[1] != nullptr, c.hidden) << c.name;
        // Picks out the "no codes" row, the only one with two boxes whose first text is empty, to
        // check that an untagged model leaves the mounts blank.
        if (c.codes.size() == 2 && c.codes[0].empty()) {
            for (const battle::VehicleMount& mount : record.mounts) {
                EXPECT_EQ(mount.frame, nullptr);
                EXPECT_EQ(mount.muzzle, nullptr);
            }
            for (const auto& frames : record.mount_frames) {
                EXPECT_EQ(frames[0], 0);
                EXPECT_EQ(frames[1], 0);
            }
        }
    }
}

// Code 100 fills entry 4, and 105, 106 and 108 fill entries 0, 1 and 3. Codes 104 and 109 lie just
// outside that run and must leave no trace, yet their numbers have to be passed over for the 108
// behind them to be read.
TEST_F(VehicleFrames, ArcsAndLimitsAboveNinetyBecomeEightyNineButAFullCircleStays) {
    const team_record& record = Read({Box({0, 0, 0}, "100 120 200"), Box({1, 0, 0}, "105 360 360"),
                                      Box({2, 0, 0}, "106 90 45"), Box({3, 0, 0}, "104 90 90 109 91 91 108 10 20")});
    // For "100 120 200" both numbers exceed 90 and become 89; exactly 90 stays, as entry 1 shows,
    // and so does 360. Entries without a frame keep an arc of 360 and a limit of 0.
    const struct {
        std::int32_t entry;
        bool frame;
        std::int32_t arc;
        std::int32_t limit;
    } cases[] = {{4, true, 89, 89},  {0, true, 360, 360}, {1, true, 90, 45},  {3, true, 10, 20},
                 {2, false, 360, 0}, {5, false, 360, 0},  {6, false, 360, 0}, {7, false, 360, 0}};
    for (const auto& c : cases) {
        const battle::VehicleMount& mount = record.mounts[static_cast<std::size_t>(c.entry)];
        EXPECT_EQ(mount.frame != nullptr, c.frame) << c.entry;
        EXPECT_EQ(mount.arc, c.arc) << c.entry;
        EXPECT_EQ(mount.limit, c.limit) << c.entry;
        EXPECT_EQ(mount.angle, 0.0f) << c.entry;
    }
    EXPECT_EQ(record.turret_frame, record.mounts[4].frame);
}

TEST_F(VehicleFrames, MuzzlesGoToTheMountOfTheirWeapon) {
    // The turret at the origin, its gun's muzzle three units ahead, a sight one unit behind, and a hull mount with
    // no muzzle frame.
    const team_record& record =
        Read({Box({0, 1, 0}, "100 360 0"), Box({0, 1, 3}, "505 " + std::to_string(kGunId)), Box({0, 1, -1}, "200"),
              Box({2, 0, 0}, "105 30 30"), Box({0, 2, 3}, "506 4444 510")});
    const battle::VehicleMount& gun = record.mounts[4];
    ASSERT_NE(gun.muzzle, nullptr);
    // Only the length is compared, so the check holds whichever way the mount frame's axes point.
    EXPECT_NEAR(Distance(gun.muzzle_offset, {0, 0, 0}), 3.0f, 1e-4f);
    EXPECT_NEAR(Distance(record.turret_mounts[0].muzzle_offset, {0, 0, 0}), 3.0f, 1e-4f);
    // From the sight at z -1 to the muzzle at z 3 is 4 units.
    EXPECT_NEAR(record.sight_distance, 4.0f, 1e-4f);
    // A start value about 15 units from the turret, so a call that returned true without writing
    // the point would fail the distance check.
    engine::Vector3 point{9, 9, 9};
    ASSERT_TRUE(muzzle_position(point, record, 4));
    EXPECT_NEAR(Distance(point, engine::FrameGetWorldMatrix(gun.frame)->position), 3.0f, 1e-4f);
    // A mount frame with no muzzle frame has no offset, and nothing to launch from.
    EXPECT_NE(record.mounts[0].frame, nullptr);
    EXPECT_EQ(Distance(record.mounts[0].muzzle_offset, {0, 0, 0}), 0.0f);
    EXPECT_FALSE(muzzle_position(point, record, 0));
    // One past the last mount entry, 7: the index must be refused, not read.
    EXPECT_FALSE(muzzle_position(point, record, 8));
    // The first number of the pair tells of a mount frame, the second of its muzzle, so entry 0
    // below reads 1 and 0.
    EXPECT_EQ(record.mount_frames[4][0], 1);
    EXPECT_EQ(record.mount_frames[4][1], 1);
    EXPECT_EQ(record.mount_frames[0][0], 1);
    EXPECT_EQ(record.mount_frames[0][1], 0);
    // A muzzle of a weapon no mount carries goes nowhere; the special frame is kept.
    EXPECT_EQ(record.mounts[5].muzzle, nullptr);
    EXPECT_NE(record.special_frames[0], nullptr);
}

TEST_F(VehicleFrames, TheKitTankNamesEveryPart) {
    // The values are the model id, whether it has a turret, and the main, coaxial and hull guns.
    // Only the main gun is the fixture's, so only its muzzle is expected to match.
    const team_record& record = Read(modelkit::MakeCodedVehicle({8001, true, kGunId, 0, 2}), kTankKind);
    EXPECT_EQ(record.wheel_count, 8);
    EXPECT_EQ(record.turret_present, 1);
    EXPECT_EQ(record.mounts[4].frame, record.turret_frame);
    EXPECT_NE(record.mounts[5].frame, nullptr);
    EXPECT_EQ(record.mounts[0].arc, 90);
    EXPECT_EQ(record.mounts[0].limit, 90);
    ASSERT_NE(record.mounts[4].muzzle, nullptr);
    // The muzzle at the end of the Allied barrel, 4.15 ahead of the turret's pivot and 0.3 above it.
    EXPECT_NEAR(Distance(record.mounts[4].muzzle_offset, {0, 0, 0}), std::sqrt(0.3f * 0.3f + 4.15f * 4.15f), 1e-4f);
    EXPECT_GT(record.sight_distance, 0.0f);
    EXPECT_EQ(record.crew_figure_count, 1);
    EXPECT_NE(record.hidden_parts[0], nullptr);
}

// The game sets a turning part's frame to a bare rotation about its z axis. Every kit vehicle's turret, mounts and
// wheels stay where they are when turned: the turret and the mounts turn about the model's up, its muzzle keeping its
// height and its reach, and the wheels about their axle across the hull. Hung straight on their own offsets, the
// turret and wheels dropped into the middle of the hull and rolled over.
TEST_F(VehicleFrames, EveryKitVehiclesPartsTurnInPlace) {
    // Returns a copy of the position, so a value taken before a turn stays as it was after the
    // frame moves.
    const auto at = [](engine::EngineFrame* frame) {
        engine::FrameSyncDirty();
        return engine::FrameGetWorldMatrix(frame)->position;
    };
    for (const modelkit::KitVehicleModel& model : modelkit::kKitVehicleModels) {
        SCOPED_TRACE(model.id);
        // The fixture's gun stands in for the turret's main gun.
        const team_record& record = Read(
            modelkit::MakeCodedVehicle({model.id, model.turret, kGunId, model.coaxialGun, model.hullGun}), kTankKind);
        ASSERT_EQ(record.wheel_count, 8);
        for (std::int32_t w = 0; w < record.wheel_count; ++w) {
            engine::EngineFrame* wheel = record.wheels[static_cast<std::size_t>(w)].frame;
            const engine::Vector3 before = at(wheel);
            SetFrameAngle(wheel, 90.0f);
            EXPECT_LT(Distance(at(wheel), before), 1e-4f) << "wheel " << w;
            // Can be read without another sync because at() has just done one. The sign is
            // dropped, since the axle may point to either side of the hull.
            const engine::Vector3 axle = engine::FrameGetWorldMatrix(wheel)->at;
            EXPECT_NEAR(std::fabs(axle.x), 1.0f, 1e-4f) << "wheel " << w << " turns about the axle across the hull";
        }
        // Each wheel turns once over the circumference of the tyre that meets the ground at its hub (the gun's
        // smaller wheels turn inside its one tyre a side), so its tread keeps to the ground it rolls on.
        std::vector<std::pair<engine::Vector3, float>> tyres;
        for (std::int32_t w = 0; w < record.wheel_count; ++w) {
            engine::EngineFrame* wheel = record.wheels[static_cast<std::size_t>(w)].frame;
            // Undoes the quarter turn left by the loop above.
            SetFrameAngle(wheel, 0.0f);
            const engine::Vector3 hub = at(wheel);
            float radius = 0.0f;
            for (const engine::Vector3& point : DrawnOn(clump_, wheel)) {
                // The axle runs along x, so the radius is measured in y and z alone and the tyre's
                // width does not enlarge it.
                radius = std::max(radius, std::hypot(point.y - hub.y, point.z - hub.z));
            }
            tyres.emplace_back(hub, radius);
        }
        for (std::size_t w = 0; w < tyres.size(); ++w) {
            float outer = 0.0f;
            for (const auto& [hub, radius] : tyres) {
                // Finds the largest radius among the wheels sharing this hub, itself included.
                // With radii of 0.3 and 0.5 on one hub both get 0.5, and so an expected size of 2
                // * pi * 0.5, about 3.14.
                outer = Distance(hub, tyres[w].first) < 1e-3f ? std::max(outer, radius) : outer;
            }
            ASSERT_GT(outer, 0.0f) << "wheel " << w << " is drawn";
            EXPECT_NEAR(record.wheels[w].size, 2.0f * std::numbers::pi_v<float> * outer, 0.01f) << "wheel " << w;
        }
        for (const battle::VehicleMount& mount : record.mounts) {
            if (mount.frame == nullptr) {
                continue;
            }
            const engine::Vector3 before = at(mount.frame);
            // The mounts stay at 30 degrees after this loop, the turret's frame among them.
            SetFrameAngle(mount.frame, 30.0f);
            EXPECT_LT(Distance(at(mount.frame), before), 1e-4f);
            EXPECT_NEAR(engine::FrameGetWorldMatrix(mount.frame)->at.y, 1.0f, 1e-4f) << "turns about the up";
        }
        if (!model.turret) {
            continue;
        }
        const engine::Vector3 pivot = at(record.turret_frame);
        // The turret still stands at 30 degrees here, so a corner of the slanted barrel's end
        // reaches further along z than its middle. The tolerance below allows for that.
        const engine::Vector3 muzzle = at(record.turret_mounts[0].muzzle);
        float front = -1e9f;
        for (const engine::Vector3& point : DrawnOn(clump_, record.turret_frame)) {
            front = std::max(front, point.z);
        }
        EXPECT_NEAR(muzzle.z, front, 0.09f) << "the main gun fires from its barrel's end, within the barrel's width";
        // The angle replaces the earlier 30 degrees and does not add to it. The barrel therefore
        // lies along x, which is why the muzzle's z must equal the pivot's.
        SetFrameAngle(record.turret_frame, -90.0f);
        EXPECT_LT(Distance(at(record.turret_frame), pivot), 1e-4f);
        const engine::Vector3 turned = at(record.turret_mounts[0].muzzle);
        EXPECT_NEAR(turned.y, muzzle.y, 1e-4f) << "the gun keeps its height";
        EXPECT_NEAR(Distance(turned, pivot), Distance(muzzle, pivot), 1e-4f);
        EXPECT_NEAR(turned.z, pivot.z, 1e-3f) << "a quarter turn points the gun across the hull";
    }
}

TEST_F(VehicleFrames, WheelAnglesRepeatFromOneSeed) {
    // The second box carries two wheel codes, so two frames yield three wheels.
    const std::vector<TaggedBox> boxes{Box({0, 0, 0}, "1 0.5"), Box({1, 0, 0}, "2 0.5 1 0.25")};
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeding again before each Read starts both runs at the same point of the sequence;
        // without it the second run would go on from the first.
        engine::RandomSeed(77);
        const team_record& record = Read(boxes);
        std::vector<float> angles;
        for (std::int32_t w = 0; w < record.wheel_count; ++w) {
            // The angles are copied out because the next Read destroys this record.
            angles.push_back(record.wheels[static_cast<std::size_t>(w)].angle);
        }
        runs.push_back(angles);
    }
    EXPECT_EQ(runs[0].size(), 3u);
    // Exact equality is meant: the same draws must give the same floats.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(VehicleFrames, SkinnedAtomicsAreCrewExceptOnKindTwo) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    const struct {
        std::int32_t kind;
        std::int32_t crew;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 1}};
    for (const auto& c : cases) {
        // Drops the chunk header, so the maker gets only the chunk's contents.
        engine::Clump* figure = modelkit::MakeFigureBelowBareRoot(skeleton.substr(engine::kChunkHeaderSize));
        ASSERT_NE(figure, nullptr);
        // Bypasses Read, so this loop owns the figure and must destroy it itself. The weapon
        // columns are not set up, as only the crew count is checked.
        team_record record;
        record.vehicle[team_record::kVehicleKindColumn] = c.kind;
        read_model_frames(record, figure);
        EXPECT_EQ(record.crew_figure_count, c.crew) << c.kind;
        engine::ClumpDestroy(figure);
    }
}

} // namespace
} // namespace combat::test
