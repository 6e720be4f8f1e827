#include "battle/records/TeamRecord.h"
#include "combat/UnitModels.h"
#include "combat/VehicleAngles.h"
#include "combat/VehicleFrames.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Bmp.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "tests/world/models/PlacedModelGlFixture.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/datakit/units/UnitTextures.h"
#include "tools/modelkit/units/UnitModelKit.h"
#include "util/VectorAngles.h"
#include "world/models/ClumpAtomics.h"
#include "world/textures/TextureFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace combattest {
namespace {

using Pixels = std::vector<std::uint32_t>;
using worldtest::kClear;
using worldtest::kEye;

constexpr float kQuarterTurn = 1.5707964f;
constexpr std::int32_t kWidth = 1024;
constexpr std::int32_t kHeight = 768;

int Channel(std::uint32_t colour, int shift) {
    return static_cast<int>(colour >> shift & 0xFF);
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) <= tolerance &&
           std::abs(Channel(a, 8) - Channel(b, 8)) <= tolerance && std::abs(Channel(a, 0) - Channel(b, 0)) <= tolerance;
}

int Difference(std::uint32_t a, std::uint32_t b) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}

// The data kit's unit pictures where the game finds them, and the kit's models drawn by the game's engine under a
// white light, as the game loads them.
class UnitModelsGlTest : public worldtest::PlacedModelGlTest {
protected:
    // The kit's unit model files as the data set holds them, made by the model kit's own engine before the rig starts
    // the game's.
    static void SetUpTestSuite() {
        unitFiles_ = modelkit::UnitModelFiles(datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton()));
    }
    static void TearDownTestSuite() { unitFiles_.clear(); }
    static inline std::vector<modelkit::ModelFile> unitFiles_;

    void SetUp() override {
        PlacedModelGlTest::SetUp();
        EXPECT_EQ(engine::BmpRegisterFileFormat(), 1);
        SetTextureFolders(1);
        for (const datakit::UnitTexture& texture : datakit::UnitTextures()) {
            folder_.WriteFile("textures/models/" + texture.name + ".bmp", datakit::Bmp24File(texture.picture));
        }
        combat::reset_unit_models();
    }
    void TearDown() override {
        combat::reset_unit_models();
        PlacedModelGlTest::TearDown();
    }

    // The camera at `eye` looking along `direction`.
    void Look(const engine::Vector3& eye, const engine::Vector3& direction) {
        engine::Matrix matrix = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&matrix, direction);
        matrix.position = eye;
        engine::FrameTransform(rig_.Frame(), &matrix, engine::MatrixCombineReplace);
    }
};

// The skeleton's own pose, held.
std::string StillPose() {
    std::vector<datakit::NodeTrack> tracks;
    for (const datakit::SkeletonBone& bone : datakit::SoldierSkeleton()) {
        datakit::AnimationKey key;
        std::copy(bone.offset, bone.offset + 3, key.translation);
        datakit::AnimationKey last = key;
        last.time = 1.0f;
        tracks.push_back({key, last});
    }
    return datakit::AnimationChunk(datakit::PlayOrderedAnimation(tracks, 1.0f));
}

// How high the skeleton's head joint stands in that pose.
float HeadHeight() {
    const std::vector<datakit::SkeletonBone>& bones = datakit::SoldierSkeleton();
    const auto head = std::find_if(bones.begin(), bones.end(), [](const datakit::SkeletonBone& bone) {
        return bone.nodeId == modelkit::kHeadNodeId;
    });
    float height = 0.0f;
    for (std::int32_t bone = static_cast<std::int32_t>(head - bones.begin()); bone >= 0;
         bone = bones[static_cast<std::size_t>(bone)].parent) {
        height += bones[static_cast<std::size_t>(bone)].offset[1];
    }
    return height;
}

// The colours of the face picture's features, darker than its skin: brows, pupils, mouth. The eyes' white is left
// out: the muzzle flash shows it too.
struct FaceFeatures {
    std::set<std::uint32_t> pupils;
    std::set<std::uint32_t> mouth;
    std::set<std::uint32_t> all;
};

FaceFeatures FeaturesOf(const datakit::Picture& face) {
    const std::uint32_t skin = face.At(face.Width() / 2, face.Height() / 8);
    const auto brightness = [](std::uint32_t c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); };
    FaceFeatures features;
    for (std::int32_t y = 0; y < face.Height(); ++y) {
        for (std::int32_t x = 0; x < face.Width(); ++x) {
            const std::uint32_t colour = face.At(x, y);
            if (Difference(colour, skin) < 90 || brightness(colour) > brightness(skin)) {
                continue;
            }
            features.all.insert(colour);
            // The pupils are the bluest of them, the mouth the reddest.
            if (Channel(colour, 0) > Channel(colour, 16)) {
                features.pupils.insert(colour);
            } else if (Channel(colour, 16) > 2 * Channel(colour, 8) - 40 && y > face.Height() / 2) {
                features.mouth.insert(colour);
            }
        }
    }
    return features;
}

// The drawn pixels, but the background, of one of the colours, as rows.
std::vector<std::int32_t> RowsShowing(const Pixels& pixels, const std::set<std::uint32_t>& colours) {
    std::vector<std::int32_t> rows;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const std::uint32_t p = enginetest::PixelAt(pixels, x, y) & 0xFFFFFF;
            if (p != kClear &&
                std::any_of(colours.begin(), colours.end(), [&](std::uint32_t c) { return Near(p, c, 12); })) {
                rows.push_back(y);
            }
        }
    }
    return rows;
}

// A soldier's face shows once, upright on the front of his head: his neck, his hands and the sides and back of his
// head show skin. In close-up the face's features (brows, pupils, mouth) lie on the head's front alone, the eyes
// above the mouth, and seen from the side or from behind none shows.
TEST_F(UnitModelsGlTest, ASoldiersFaceShowsOnlyOnTheFrontOfHisHead) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    WriteModel("models/unit_dff/1001.dff", modelkit::MakeUnitSoldier(skeleton.substr(engine::kChunkHeaderSize), false));
    folder_.WriteFile("models/still.anm", StillPose());
    engine::StreamMemory block{};
    ASSERT_TRUE(combat::load_model_bytes(1001, combat::ModelLook{0, 0, 1}, block, 0));
    auto* soldier = new ClumpWrapperClass();
    ASSERT_EQ(soldier->CreateFromTemplate(&block, 0, ClumpWrapperClass::kPartsAtomics), 1);
    ASSERT_TRUE(soldier->LoadAnimation("models/still.anm"));
    const auto drawn = [&](float heading, float distance) {
        // His head a little above the eye.
        soldier->SetPosition({kEye.x, kEye.y - HeadHeight(), kEye.z + distance});
        soldier->SetHeading(heading);
        shell::Updateable::UpdateAll(0.035f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        engine::HierarchySetAnimationTime(soldier->GetHierarchy(), 0.0f);
        engine::HierarchyUpdateMatrices(soldier->GetHierarchy());
        return Draw();
    };
    const datakit::Picture* face = nullptr;
    const std::vector<datakit::UnitTexture> pictures = datakit::UnitTextures();
    for (const datakit::UnitTexture& picture : pictures) {
        face = picture.name == "Qn_face_export1" ? &picture.picture : face;
    }
    ASSERT_NE(face, nullptr);
    const FaceFeatures features = FeaturesOf(*face);
    ASSERT_FALSE(features.pupils.empty());
    ASSERT_FALSE(features.mouth.empty());

    const Pixels front = drawn(0.0f, 1.0f);
    const std::vector<std::int32_t> pupils = RowsShowing(front, features.pupils);
    const std::vector<std::int32_t> mouth = RowsShowing(front, features.mouth);
    const std::vector<std::int32_t> all = RowsShowing(front, features.all);
    ASSERT_GT(pupils.size(), 4u) << "his eyes show";
    ASSERT_GT(mouth.size(), 4u) << "his mouth shows";
    EXPECT_LT(*std::max_element(pupils.begin(), pupils.end()), *std::min_element(mouth.begin(), mouth.end()))
        << "the eyes above the mouth: the face stands upright";
    EXPECT_LE(*std::max_element(all.begin(), all.end()), *std::max_element(mouth.begin(), mouth.end()) + 2)
        << "nothing of a face below his mouth";
    // Seen whole from his side and from behind.
    for (const float heading : {kQuarterTurn, 2 * kQuarterTurn, 3 * kQuarterTurn}) {
        EXPECT_LE(RowsShowing(drawn(heading, 2.5f), features.all).size(), 2u) << "heading " << heading;
    }
    engine::Animation* still = soldier->GetAnimation();
    delete soldier;
    engine::AnimationDestroy(still);
}

// Pixels of the frame near white, as a picture the engine could not find draws under the white light.
std::int32_t NearWhite(const Pixels& pixels) {
    constexpr int kNearWhite = 0xE0;
    return static_cast<std::int32_t>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
        return Channel(p, 16) >= kNearWhite && Channel(p, 8) >= kNearWhite && Channel(p, 0) >= kNearWhite;
    }));
}

// No man shows a blank white head, neck or hand: every kit soldier (each weapon's, on both sides) from each of his
// detail files, and the riflemen with every face number the game draws for a man, wear pictures the data kit paints.
// Seen whole from behind, where his head, neck and hand show skin and his muzzle flash does not show, nothing of him
// is white.
TEST_F(UnitModelsGlTest, NoSoldierShowsAWhiteHeadOrHand) {
    for (const modelkit::ModelFile& file : unitFiles_) {
        folder_.WriteFile(file.name, file.bytes);
    }
    folder_.WriteFile("models/still.anm", StillPose());
    const auto whiteFromBehind = [&](std::int32_t id, std::int32_t level, std::int32_t face) {
        SCOPED_TRACE(combat::model_file_name(id, level) + ", face " + std::to_string(face));
        constexpr std::int32_t kGerman = 4;
        const bool german = id >= modelkit::kGermanSoldierModel;
        engine::StreamMemory block{};
        EXPECT_TRUE(combat::load_model_bytes(id, combat::ModelLook{german ? kGerman : 0, 0, face}, block, level));
        auto* soldier = new ClumpWrapperClass();
        EXPECT_EQ(soldier->CreateFromTemplate(&block, 0, ClumpWrapperClass::kPartsAtomics), 1);
        EXPECT_TRUE(soldier->LoadAnimation("models/still.anm"));
        // His middle at the eye's height, 2.5 units ahead, his back to the eye.
        soldier->SetPosition({kEye.x, kEye.y - 0.5f * HeadHeight(), kEye.z + 2.5f});
        soldier->SetHeading(2 * kQuarterTurn);
        shell::Updateable::UpdateAll(0.035f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        engine::HierarchySetAnimationTime(soldier->GetHierarchy(), 0.0f);
        engine::HierarchyUpdateMatrices(soldier->GetHierarchy());
        const Pixels pixels = Draw();
        EXPECT_GT(worldtest::Covered(pixels), 10000) << "the whole man in view";
        engine::Animation* still = soldier->GetAnimation();
        delete soldier;
        engine::AnimationDestroy(still);
        return NearWhite(pixels);
    };
    constexpr std::int32_t kFewPixels = 10;
    const std::int32_t faces = combat::count_face_textures();
    ASSERT_GT(faces, 1);
    for (const std::int32_t id : {modelkit::kAlliedSoldierModel, modelkit::kGermanSoldierModel}) {
        for (std::int32_t face = 0; face < faces; ++face) {
            EXPECT_LT(whiteFromBehind(id, 0, face), kFewPixels) << id << ", face " << face;
        }
    }
    for (const modelkit::KitSoldierModel& model : modelkit::kKitSoldierModels) {
        for (const std::int32_t id : {model.allied, model.german}) {
            for (std::int32_t level = 0; level <= combat::kModelDetailLevels; ++level) {
                EXPECT_LT(whiteFromBehind(id, level, 1), kFewPixels) << combat::model_file_name(id, level);
            }
        }
    }
}

// The middle of the frame, where the wheel is seen: kSpan pixels square.
constexpr std::int32_t kSpan = 300;
Pixels Middle(const Pixels& pixels) {
    Pixels middle;
    for (std::int32_t y = (kHeight - kSpan) / 2; y < (kHeight + kSpan) / 2; ++y) {
        const auto row = pixels.begin() + y * kWidth + (kWidth - kSpan) / 2;
        middle.insert(middle.end(), row, row + kSpan);
    }
    return middle;
}

// The pixels that are not the background.
std::vector<bool> Silhouette(const Pixels& pixels) {
    std::vector<bool> covered(pixels.size());
    std::transform(pixels.begin(), pixels.end(), covered.begin(),
                   [](std::uint32_t p) { return (p & 0xFFFFFF) != kClear; });
    return covered;
}

// Every kit vehicle's and gun's wheels are round and turn about their axles as the game turns their frames: seen
// along the axle, a wheel's outline stays where it was at every turn while its hub's nuts move round.
TEST_F(UnitModelsGlTest, EveryWheelIsRoundAndTurnsAboutItsAxle) {
    for (const modelkit::KitVehicleModel& model : modelkit::kKitVehicleModels) {
        SCOPED_TRACE(model.id);
        const std::string name = "models/vehicle/" + std::to_string(model.id) + ".dff";
        WriteModel(name.c_str(), modelkit::MakeCodedVehicle(model));
        auto* vehicle = new ClumpWrapperClass();
        ASSERT_EQ(vehicle->LoadClump(name.c_str(), ClumpWrapperClass::kPartsAtomics), 1);
        vehicle->SetPosition({kEye.x, 0.0f, kEye.z});
        shell::Updateable::UpdateAll(0.035f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        battle::team_record record;
        combat::read_model_frames(record, vehicle->GetClump());
        ASSERT_EQ(record.wheel_count, 8);
        // The first wheel of each side alone, seen from two units out along its axle.
        for (const std::int32_t w : {0, 4}) {
            engine::EngineFrame* wheel = record.wheels[static_cast<std::size_t>(w)].frame;
            for (engine::Atomic* atomic : ClumpAtomics(vehicle->GetClump())) {
                atomic->object.flags = engine::AtomicGetFrame(atomic) == wheel ? engine::AtomicRender : 0;
            }
            engine::FrameSyncDirty();
            const engine::Matrix& placed = *engine::FrameGetWorldMatrix(wheel);
            Look(engine::Vector3Add(placed.position, engine::Vector3Scale(placed.at, 2.0f)),
                 engine::Vector3Scale(placed.at, -1.0f));
            combat::SetFrameAngle(wheel, 0.0f);
            const Pixels first = Middle(Draw());
            const std::vector<bool> outline = Silhouette(first);
            const auto area = std::count(outline.begin(), outline.end(), true);
            ASSERT_GT(area, 10000) << "wheel " << w << " in view";
            for (const float degrees : {20.0f, 45.0f}) {
                combat::SetFrameAngle(wheel, degrees);
                const Pixels turned = Middle(Draw());
                const std::vector<bool> now = Silhouette(turned);
                std::int64_t moved = 0;
                std::int64_t repainted = 0;
                for (std::size_t p = 0; p < now.size(); ++p) {
                    moved += now[p] != outline[p] ? 1 : 0;
                    repainted += now[p] && outline[p] && Difference(turned[p], first[p]) > 30 ? 1 : 0;
                }
                EXPECT_LT(moved * 50, area) << "wheel " << w << " at " << degrees << " degrees: its outline moved";
                EXPECT_GT(repainted * 200, area) << "wheel " << w << " at " << degrees << " degrees: nothing turned";
            }
        }
        delete vehicle;
    }
}

} // namespace
} // namespace combattest
