/*
 * Checks how atomics with see-through materials are held back and drawn later, sorted by distance,
 * and how distance bands hide tree levels. The boxes draw through NoteDrawn, which appends to the
 * shared list drawn, so that list gives the order in which the drawing took place. A sorted test
 * builds its boxes, registers them, installs the sorting callback, sets a current camera and then
 * calls the render callbacks by hand. Opaque atomics reach NoteDrawn at once, while registered
 * ones wait for FreeTranslucentAtomics. The registration list, the tree settings and the detail
 * distance are global, so the fixture resets them around each test.
 */
#include "world/models/TranslucentAtomics.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/camera/Camera.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "shell/base/SharedState.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/modelkit/KitParts.h"
#include "world/models/ClumpAtomics.h"
#include "world/trees/TreeSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace worldtest {
namespace {

// A global, because a render callback is a plain function that gets just the atomic and could not
// reach a member of the fixture.
std::vector<const engine::Atomic*> drawn;

// The engine's drawing as the sorting finds it on the first atomic it changes: here it only notes the atomic.
engine::Atomic* NoteDrawn(engine::Atomic* atomic) {
    drawn.push_back(atomic);
    return atomic;
}

// Owns the boxes and the camera a test makes, and frees them in TearDown while the base fixture is
// still up.
class TranslucentAtomicsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Models other tests of the program loaded gave the drawing before these boxes.
        ClearTranslucentAtomics();
        ResetTreeSettings();
        drawn.clear();
    }
    // The order matters: each clump leaves the registration list while its atomics still exist,
    // and the shared state is put back before the base fixture closes.
    void TearDown() override {
        for (engine::Clump* clump : clumps_) {
            UnregisterTranslucentAtomics(clump);
            engine::ClumpDestroy(clump);
        }
        if (camera_ != nullptr) {
            // The engine must not go on pointing at a camera that is about to be destroyed.
            engine::engineInstance->currentCamera = nullptr;
            // Read before CameraDestroy, since the camera cannot be asked for its frame
            // afterwards. The frame was made separately and is destroyed separately.
            engine::EngineFrame* frame = camera_->object.parent;
            engine::CameraDestroy(camera_);
            engine::FrameDestroy(frame);
        }
        ClearTranslucentAtomics();
        ResetTreeSettings();
        // 15 units squared. The band test changes this value, and later tests would otherwise
        // inherit it.
        shell::DetailDistanceSquared = 225.0f;
        ModelTest::TearDown();
    }

    // A one-box model at `position` whose material has the alpha, drawing through NoteDrawn.
    engine::Clump* Box(const engine::Vector3& position, std::uint8_t alpha) {
        // The position sits in the root frame and the part itself has no offset, so a box's
        // distance from the camera at the origin is the length of its position.
        engine::EngineFrame* root = modelkit::FrameAt(nullptr, position);
        engine::Clump* clump =
            modelkit::Assemble(root, {{root, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, "box", {200, 200, 200, alpha}}});
        clumps_.push_back(clump);
        // Done before a test installs the sorting, so that NoteDrawn is the drawing the sorting
        // finds and later calls.
        for (engine::Atomic* atomic : ClumpAtomics(clump)) {
            atomic->render = NoteDrawn;
        }
        return clump;
    }
    // The list must not be empty; a box has one atomic, so the front is the whole model.
    static engine::Atomic* AtomicOf(engine::Clump* clump) { return ClumpAtomics(clump).front(); }

    // The camera the world render is drawing for, at the origin.
    void RenderFromOrigin() {
        // Call this once in a test: camera_ holds one camera, and TearDown destroys just that one.
        // The new frame is left unmoved, which puts the camera at the origin.
        camera_ = engine::CameraCreate();
        engine::EngineFrame* frame = engine::FrameCreate();
        engine::ObjectSetFrame(&camera_->object, frame);
        engine::engineInstance->currentCamera = camera_;
    }

    std::vector<engine::Clump*> clumps_;
    engine::Camera* camera_ = nullptr;
};

// The limit lies right below full alpha: 255 stays out and 254 goes in.
// RegisterAllAtomicsTranslucent takes an atomic whatever its alpha. Both boxes have left the list
// by the end, so the unregistering in TearDown also has to cope with atomics that are not in it.
TEST_F(TranslucentAtomicsTest, OnlyAtomicsWithAlphaAreRegisteredUnlessAllAreAsked) {
    engine::Clump* opaque = Box({0, 0, 10}, 255);
    engine::Clump* glass = Box({0, 0, 20}, 254);
    RegisterTranslucentAtomics(opaque);
    RegisterTranslucentAtomics(glass);
    EXPECT_FALSE(IsRegisteredTranslucent(AtomicOf(opaque)));
    EXPECT_TRUE(IsRegisteredTranslucent(AtomicOf(glass))) << "a material alpha of 254";
    RegisterAllAtomicsTranslucent(opaque);
    EXPECT_TRUE(IsRegisteredTranslucent(AtomicOf(opaque)));
    UnregisterTranslucentAtomics(opaque);
    EXPECT_FALSE(IsRegisteredTranslucent(AtomicOf(opaque)));
    ClearTranslucentAtomics();
    EXPECT_FALSE(IsRegisteredTranslucent(AtomicOf(glass)));
}

// The squared distances are 400 for near, 1600 for far and 900 for the two at 30 units, so the
// expected order is far, the two equal ones, then near. The boxes are rendered in another order,
// so a plain queue would not pass.
TEST_F(TranslucentAtomicsTest, OpaqueAtomicsDrawAtOnceAndTranslucentOnesAfterTheWorldFarthestFirst) {
    engine::Clump* opaque = Box({0, 0, 10}, 255);
    engine::Clump* near = Box({0, 0, 20}, 254);
    engine::Clump* far = Box({0, 0, 40}, 128);
    engine::Clump* sameFirst = Box({0, 30, 0}, 128);
    engine::Clump* sameLater = Box({30, 0, 0}, 128);
    for (engine::Clump* clump : {opaque, near, far, sameFirst, sameLater}) {
        RegisterTranslucentAtomics(clump);
        InstallSortedDrawing(clump, 1);
        EXPECT_EQ(AtomicOf(clump)->render, SortedAtomicRenderCallback);
    }
    RenderFromOrigin();
    for (engine::Clump* clump : {opaque, near, far, sameFirst, sameLater}) {
        AtomicOf(clump)->render(AtomicOf(clump));
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], AtomicOf(opaque)) << "drawn during the world render";
    EXPECT_EQ(SortedTranslucentCount(), 4);
    // Draws the waiting atomics and empties the queue, so the same atomics could be queued again
    // for a next frame.
    FreeTranslucentAtomics();
    const std::vector<const engine::Atomic*> after = {AtomicOf(opaque), AtomicOf(far), AtomicOf(sameLater),
                                                      AtomicOf(sameFirst), AtomicOf(near)};
    EXPECT_EQ(drawn, after) << "of two at one distance the later comes first";
    EXPECT_EQ(SortedTranslucentCount(), 0);

    // With sorting off the callbacks draw straight away; the pass-through callback always does.
    TreeAlphaSort = 0;
    drawn.clear();
    // This atomic is still registered and still has the sorting callback; the switch alone makes
    // it draw at once.
    AtomicOf(far)->render(AtomicOf(far));
    InstallSortedDrawing(near, 0);
    EXPECT_EQ(AtomicOf(near)->render, PassThroughAtomicRenderCallback);
    AtomicOf(near)->render(AtomicOf(near));
    EXPECT_EQ(drawn, (std::vector<const engine::Atomic*>{AtomicOf(far), AtomicOf(near)}));
    EXPECT_EQ(SortedTranslucentCount(), 0);
}

// Limits and distances are squared. Band n runs from D[n-1] to D[n], so band 3 shows at 1000 but
// not at 800 or 1700. The upper end belongs to the band, as 900 in band 2 shows. Band 0 starts at
// 25 rather than zero, and a band beyond the count, such as 9, never shows.
TEST_F(TranslucentAtomicsTest, TreeLevelTagsShowOnlyInTheirDistanceBand) {
    TreeSettings.lodDistances = {100, 400, 900, 1600, 2500};
    TreeSettings.lodBandCount = 5;
    const struct {
        float d2;
        std::int32_t band;
        bool visible;
    } cases[] = {
        {1000, 3, true}, {800, 3, false},  {1700, 3, false}, {24, 0, false},   {50, 0, true},  {150, 0, false},
        {2000, 4, true}, {1500, 4, false}, {2600, 9, false}, {5000, 9, false}, {900, 2, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TreeLodVisible(c.d2, c.band), c.visible) << "band " << c.band << " at " << c.d2;
    }
    TreeSettings.lodBandCount = 1;
    EXPECT_TRUE(TreeLodVisible(99999, 0)) << "a single band shows everywhere";
    EXPECT_FALSE(TreeLodVisible(20, 0)) << "but never within 5 units";
    // The far detail setting pushes the near limit out: 5000 is now too close, while 5625, which
    // is 75 squared, shows.
    shell::DetailDistanceSquared = shell::kDetailFar;
    EXPECT_FALSE(TreeLodVisible(5000, 0));
    EXPECT_TRUE(TreeLodVisible(5625, 0));

    // An atomic tagged 22003 at 29 units (d2 841, below D[2]) is not drawn; at 35 units (1225) it is.
    TreeSettings.lodBandCount = 5;
    shell::DetailDistanceSquared = 225.0f;
    // Opaque and not registered, so when its band lets it through it is drawn at once, with no
    // FreeTranslucentAtomics needed.
    engine::Clump* level3 = Box({0, 0, 29}, 255);
    engine::EngineFrame* frame = engine::AtomicGetFrame(AtomicOf(level3));
    const std::int32_t array = engine::FrameAddUserDataArray(frame, "tag", engine::UserDataInt, 1);
    engine::UserDataArraySetInt(engine::FrameGetUserDataArray(frame, array), 0, 22003);
    InstallSortedDrawing(level3, 1);
    RenderFromOrigin();
    SortedAtomicRenderCallback(AtomicOf(level3));
    EXPECT_TRUE(drawn.empty());
    const engine::Vector3 back{0, 0, 6};
    // The tagged frame is the one that places the box, so moving it by 6 takes the atomic from 29
    // to 35 units, into the band from 900 to 1600.
    engine::FrameTranslate(frame, &back, engine::MatrixCombinePostConcat);
    SortedAtomicRenderCallback(AtomicOf(level3));
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(TranslucentAtomicsTest, PlacedModelsRegisterOnlyWhileSortingIsOnAndLeaveTheListWhenDestroyed) {
    const std::string glass = Write("models/glass.dff", FileOf(Box({0, 0, 0}, 254)));
    // The test goes on with the written file alone; with the list emptied, TearDown does not touch
    // the box again.
    clumps_.clear();
    TreeAlphaSort = 0;
    {
        ClumpWrapperClass unsorted;
        ASSERT_EQ(unsorted.LoadClump(glass.c_str(), ClumpWrapperClass::kPartsNone), 1);
        engine::Atomic* atomic = AtomicOf(unsorted.GetClump());
        EXPECT_FALSE(IsRegisteredTranslucent(atomic)) << "sorting off: nothing registered";
        EXPECT_NE(atomic->render, SortedAtomicRenderCallback) << "and no callback replaced";
    }
    TreeAlphaSort = 1;
    // On the heap, so that it can be destroyed in the middle of the test while the address of its
    // atomic is kept for the check after it.
    auto* sorted = new ClumpWrapperClass;
    ASSERT_EQ(sorted->LoadClump(glass.c_str(), ClumpWrapperClass::kPartsNone), 1);
    const engine::Atomic* atomic = AtomicOf(sorted->GetClump());
    EXPECT_TRUE(IsRegisteredTranslucent(atomic));
    EXPECT_EQ(atomic->render, SortedAtomicRenderCallback);
    delete sorted;
    EXPECT_FALSE(IsRegisteredTranslucent(atomic)) << "a later atomic at this address is another model's";

    ClumpWrapperClass reset;
    ASSERT_EQ(reset.LoadClump(glass.c_str(), ClumpWrapperClass::kPartsNone), 1);
    EXPECT_TRUE(IsRegisteredTranslucent(AtomicOf(reset.GetClump())));
    // Here the model is still alive, so it is the reset and not a destructor that takes the atomic
    // off the list.
    ResetEnvironment();
    EXPECT_FALSE(IsRegisteredTranslucent(AtomicOf(reset.GetClump()))) << "the list empties with the world";
}

} // namespace
} // namespace worldtest
