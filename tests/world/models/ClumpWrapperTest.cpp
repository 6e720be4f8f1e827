/*
 * Exercises the wrapper that loads a clump, picks its parts, places it in the world and tests
 * lines against it. Test models are mostly rows of small boxes whose string arrays carry tags, so
 * a part is recognised by its x. Placing takes two steps: the early update pass, UpdateAll with 0,
 * takes the wanted position and angles, and PlaceAllClumps or a line test then moves the frame and
 * the bounds. Wrappers also link themselves into a shared list, which cleanup and the state hash
 * walk.
 */
#include "world/models/ClumpWrapper.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "shell/base/Neighbours.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/TaggedModels.h"
#include "world/collide/LineHitList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using engine::Vector3;
using modelkit::FrameUserArray;
using modelkit::TaggedBox;
using Wrapper = ClumpWrapperClass;

// Three boxes along x, two units apart (cubes of half extent 0.5).
std::vector<TaggedBox> ThreeBoxes(std::vector<FrameUserArray> first, std::vector<FrameUserArray> second,
                                  std::vector<FrameUserArray> third) {
    return {{{-2, 0, 0}, std::move(first)}, {{0, 0, 0}, std::move(second)}, {{2, 0, 0}, std::move(third)}};
}

// The false marks the array as strings; an array marked true holds integers.
FrameUserArray Strings(std::vector<std::string> strings) {
    return {std::move(strings), false};
}

class ClumpWrapperTest : public ModelTest {
protected:
    std::string ModelFile(const std::vector<TaggedBox>& boxes) {
        // The path is the same on each call, so a later model overwrites an earlier one and has to
        // be loaded before the next is written.
        return Write("models/tagged.dff", FileOf(modelkit::MakeTaggedModel(boxes, 0.5f)));
    }

    // The model x of each part's box, placed at the origin with heading 0 (where the frame's half turn puts model x
    // at game -x), in ascending order.
    static std::vector<float> PartXs(Wrapper& wrapper) {
        // The early pass has to come before the placing, or the part spheres would not yet hold
        // their placed centres.
        shell::Updateable::UpdateAll(0.035f, 0);
        ClumpWrapperClass::PlaceAllClumps();
        std::vector<float> xs;
        for (std::int32_t i = 0; i < wrapper.PartCount(); ++i) {
            xs.push_back(-wrapper.Part(i).sphere->centre.x);
        }
        // Sorted so that the tests do not depend on the order in which the loader visits the
        // atomics.
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

class StalledNet : public shell::NetServices {
public:
    bool Stalled() const override { return true; }
};

TEST_F(ClumpWrapperTest, PartModesChooseTheParts) {
    // A tag is the token 2000 inside a frame's string; "17 door" is text without that token.
    const std::vector<FrameUserArray> tag{Strings({"2000"})};
    const std::vector<FrameUserArray> other{Strings({"17 door"})};
    const struct {
        const char* what;
        std::vector<TaggedBox> boxes;
        std::int32_t mode;
        std::vector<float> partXs;
        std::uint32_t flags;
    } cases[] = {
        {"every atomic", ThreeBoxes(tag, {}, {}), Wrapper::kPartsAtomics, {-2, 0, 2}, Wrapper::InWorld},
        {"none", ThreeBoxes(tag, {}, {}), Wrapper::kPartsNone, {}, Wrapper::InWorld},
        {"none, translucent",
         ThreeBoxes(tag, {}, {}),
         Wrapper::kPartsNoneTranslucent,
         {},
         Wrapper::InWorld | Wrapper::AllTranslucent},
        {"tagged", ThreeBoxes(other, tag, {}), Wrapper::kPartsTagged, {0}, Wrapper::InWorld},
        {"tagged twice in one text",
         ThreeBoxes({}, {}, {Strings({"2000 2000"})}),
         Wrapper::kPartsTagged,
         {2, 2},
         Wrapper::InWorld},
        {"no tag: every atomic", ThreeBoxes(other, {}, {}), Wrapper::kPartsTagged, {-2, 0, 2}, Wrapper::InWorld},
        {"an empty text binds without tagging",
         ThreeBoxes({Strings({""})}, tag, {}),
         Wrapper::kPartsTagged,
         {-2, 0},
         Wrapper::InWorld},
    };
    // In tagged mode each 2000 found adds a part, so "2000 2000" yields the box at x = 2 twice.
    // With no tag in the whole model the choice falls back to all three atomics. The clump joins
    // the world in each mode, even with no parts.
    for (const auto& c : cases) {
        auto wrapper = std::make_unique<Wrapper>();
        ASSERT_EQ(wrapper->LoadClump(ModelFile(c.boxes).c_str(), c.mode), 1) << c.what;
        EXPECT_EQ(PartXs(*wrapper), c.partXs) << c.what;
        EXPECT_EQ(wrapper->GetFlags(), c.flags) << c.what;
        EXPECT_EQ(engine::ClumpGetWorld(wrapper->GetClump()), TheEnvironment.world) << c.what;
    }
}

TEST_F(ClumpWrapperTest, TaggedAtomicsAreHiddenFromTheEngineAndOtherTokensDrawn) {
    Wrapper wrapper;
    // The first box is tagged, the second has a different token and the third has no text, giving
    // one atomic for each of the three outcomes.
    ASSERT_EQ(wrapper.LoadClump(ModelFile(ThreeBoxes({Strings({"2000"})}, {Strings({"5"})}, {})).c_str(),
                                Wrapper::kPartsTagged),
              1);
    ASSERT_EQ(wrapper.PartCount(), 1);
    std::multiset<std::uint8_t> flags;
    engine::ClumpForAllAtomics(
        wrapper.GetClump(),
        [](engine::Atomic* atomic, void* data) {
            static_cast<std::multiset<std::uint8_t>*>(data)->insert(atomic->object.flags);
            return atomic;
        },
        &flags);
    const std::uint8_t untouched = engine::AtomicCollisionTest | engine::AtomicRender;
    // The tagged atomic loses both flags, the one with another token keeps drawing but drops out
    // of collision tests, and the one without text keeps both. A multiset compares them without
    // relying on their order.
    EXPECT_EQ(flags, (std::multiset<std::uint8_t>{0, engine::AtomicRender, untouched}));
    EXPECT_EQ(wrapper.Part(0).atomic->object.flags, 0);
}

// The n-th string array holds an atomic's tags in its n-th string; the text is cut to 255 characters.
TEST_F(ClumpWrapperTest, TagTextsAreCutAndMissingStringsSkipped) {
    const struct {
        const char* what;
        std::vector<FrameUserArray> arrays;
        std::vector<float> partXs; // with a tagged first box at x = -2
    } cases[] = {
        {"tag ending at character 255", {Strings({std::string(251, ' ') + "2000"})}, {-2, 0}},
        {"tag cut at character 255", {Strings({std::string(252, ' ') + "2000"})}, {-2}},
        {"second array without a second string", {Strings({"9"}), Strings({"2000"})}, {-2}},
        {"second array's second string", {Strings({"9"}), Strings({"1", "2000"})}, {-2, 0}},
        {"integers where strings were looked for", {{{"", ""}, true}, Strings({"1", "2000"})}, {-2, 0}},
    };
    for (const auto& c : cases) {
        Wrapper wrapper;
        // The first box is tagged in each case, so the fallback to every atomic cannot step in: a
        // result of {-2} means the second box's tag was really not found. 251 spaces plus four
        // digits fill the 255 characters exactly, while 252 leave just "200".
        const auto boxes = ThreeBoxes({Strings({"2000"})}, c.arrays, {});
        ASSERT_EQ(wrapper.LoadClump(ModelFile(boxes).c_str(), Wrapper::kPartsTagged), 1) << c.what;
        EXPECT_EQ(PartXs(wrapper), c.partXs) << c.what;
    }
}

TEST_F(ClumpWrapperTest, PartsStopAtTheirLimit) {
    std::vector<TaggedBox> boxes;
    // Three boxes more than the limit, all tagged, so both modes have to stop by themselves.
    for (std::int32_t i = 0; i < Wrapper::kMaxParts + 3; ++i) {
        boxes.push_back({{static_cast<float>(i), 0, 0}, {Strings({"2000"})}});
    }
    const std::string path = ModelFile(boxes);
    for (const std::int32_t mode : {Wrapper::kPartsAtomics, Wrapper::kPartsTagged}) {
        Wrapper wrapper;
        ASSERT_EQ(wrapper.LoadClump(path.c_str(), mode), 1);
        EXPECT_EQ(wrapper.PartCount(), Wrapper::kMaxParts) << "mode " << mode;
        // One sphere for each part and one root above them.
        EXPECT_EQ(wrapper.bounds.Count(), Wrapper::kMaxParts + 1);
    }
}

// The early pass takes where a model is to be; the view places it before it draws, and a line test before it looks.
// A move after the early pass waits for the next one, as when the early pass placed the frame itself.
TEST_F(ClumpWrapperTest, AModelIsPlacedWhereTheEarlyPassLeftItUnlessTheNetworkStalls) {
    Wrapper wrapper;
    ASSERT_EQ(wrapper.LoadClump(ModelFile(ThreeBoxes({}, {}, {})).c_str(), Wrapper::kPartsAtomics), 1);
    // The origin shifts engine coordinates against game coordinates, so the two can be told apart:
    // game x 10 lies at engine x 110.
    TheEnvironment.world->origin = {100, 0, 0};
    wrapper.SetPosition({10, 1, 20});
    // A quarter turn lays the row of boxes, along x in the model, along z.
    wrapper.SetHeading(1.5707964f);

    shell::Updateable::UpdateAll(0.035f, 1);
    ClumpWrapperClass::PlaceAllClumps();
    EXPECT_EQ(wrapper.bounds.Root().centre.x, 0.0f) << "the late pass leaves models alone";

    shell::Updateable::UpdateAll(0.035f, 0);
    EXPECT_EQ(wrapper.bounds.Root().centre.x, 0.0f) << "the early pass alone places nothing";
    // This move and turn come after the early pass, so the placing below still uses x = 10 and the
    // quarter turn. Had it read the latest values, the root would be at 30.
    wrapper.SetPosition({30, 1, 20});
    wrapper.SetHeading(0.0f);
    ClumpWrapperClass::PlaceAllClumps();
    const engine::Matrix* placed = engine::FrameGetWorldMatrix(engine::ClumpGetFrame(wrapper.GetClump()));
    EXPECT_NEAR(placed->position.x, 110.0f, 1e-4f) << "engine coordinates carry the world's origin";
    EXPECT_NEAR(placed->position.z, 20.0f, 1e-4f);
    EXPECT_EQ(wrapper.bounds.Root().centre.x, 10.0f);
    std::vector<float> zs;
    for (std::int32_t i = 0; i < wrapper.PartCount(); ++i) {
        EXPECT_NEAR(wrapper.Part(i).sphere->centre.x, 10.0f, 1e-4f) << "part spheres in game coordinates";
        zs.push_back(wrapper.Part(i).sphere->centre.z);
    }
    std::sort(zs.begin(), zs.end());
    ASSERT_EQ(zs.size(), 3u);
    // The boxes were two units apart along x, so after the quarter turn they lie at z 18, 20 and
    // 22.
    EXPECT_NEAR(zs[0], 18.0f, 1e-4f);
    EXPECT_NEAR(zs[2], 22.0f, 1e-4f);
    wrapper.SetPosition({10, 1, 20});
    wrapper.SetHeading(1.5707964f);
    EXPECT_NEAR(wrapper.GetForward().x, 1.0f, 1e-6f);
    EXPECT_NEAR(wrapper.GetRight().z, 1.0f, 1e-6f);

    // A line test places a model the view has not placed yet.
    wrapper.SetPosition({40, 1, 20});
    // PlaceAllClumps is left out on purpose here: the line at x = 40 can be met only if HitsLine
    // places the model first.
    shell::Updateable::UpdateAll(0.035f, 0);
    EXPECT_TRUE(wrapper.HitsLine({40, 10, 20}, {40, -10, 20}));
    EXPECT_EQ(wrapper.bounds.Root().centre.x, 40.0f);

    StalledNet stalled;
    // Installed to the end of the test. The early pass then does not take the position 50, and the
    // model stays at 40 although placing still runs.
    QN_Util::ScopedInstall install(shell::netServices, stalled);
    wrapper.SetPosition({50, 0, 50});
    shell::Updateable::UpdateAll(0.035f, 0);
    ClumpWrapperClass::PlaceAllClumps();
    EXPECT_EQ(wrapper.bounds.Root().centre.x, 40.0f) << "a stalled network freezes the frame";
}

TEST_F(ClumpWrapperTest, LineTestsMeetTheNearestPartAndNeverAPartlessModel) {
    const std::string path = ModelFile(ThreeBoxes({}, {}, {}));
    Wrapper wrapper;
    ASSERT_EQ(wrapper.LoadClump(path.c_str(), Wrapper::kPartsAtomics), 1);
    Wrapper partless;
    ASSERT_EQ(partless.LoadClump(path.c_str(), Wrapper::kPartsNone), 1);
    shell::Updateable::UpdateAll(0.035f, 0);
    ClumpWrapperClass::PlaceAllClumps();

    // The hit list is shared by the whole program, so it is emptied before its count is checked.
    TheLineHitList.Clear();
    // Along the row of boxes from the +x end: all three are met, the one at x = 2 is nearest.
    EXPECT_TRUE(wrapper.FindAgainstLine({10, 0, 0}, {9, 0, 0}));
    ASSERT_EQ(TheLineHitList.Count(), 1);
    EXPECT_EQ(TheLineHitList[0].object, &wrapper);
    EXPECT_NEAR(TheLineHitList[0].point.x, 2.0f, 1e-4f) << "the nearest part's centre, not the crossing";
    EXPECT_TRUE(wrapper.HitsLine({-2, 10, 0}, {-2, 9, 0}));
    // A sphere around a cube of half extent 0.5 has a radius of about 0.87, so the spheres at -2
    // and 0 leave a gap around x = -1.
    EXPECT_FALSE(wrapper.HitsLine({-1, 10, 0}, {-1, 9, 0})) << "between the parts' spheres";
    EXPECT_FALSE(wrapper.FindAgainstLine({0, 10, 30}, {0, 9, 30}));

    // The same line that met the other wrapper. Both have the same model, so having no parts is
    // what makes this one miss.
    EXPECT_FALSE(partless.FindAgainstLine({10, 0, 0}, {9, 0, 0}));
    EXPECT_FALSE(partless.HitsLine({10, 0, 0}, {9, 0, 0}));
    // Still the single entry from FindAgainstLine: HitsLine answered true above but records
    // nothing.
    EXPECT_EQ(TheLineHitList.Count(), 1);
}

TEST_F(ClumpWrapperTest, AnAnimationBindsToAHierarchyBelowTheRootFrame) {
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    // The figure builder wants the frame list's contents, so the chunk header in front of them is
    // cut off.
    const std::string path = Write(
        "models/figure.dff", FileOf(modelkit::MakeFigureBelowBareRoot(skeleton.substr(engine::kChunkHeaderSize))));
    const std::string walk =
        datakit::AnimationChunk(datakit::PlayOrderedAnimation(datakit::SoldierWalk(), datakit::kSoldierWalkDuration));
    const std::string walkPath = Write("models/walk.anm", walk);

    Wrapper wrapper;
    ASSERT_EQ(wrapper.LoadClump(path.c_str(), Wrapper::kPartsAtomics), 1);
    // A file that cannot be opened must leave the wrapper without a hierarchy, so the one found
    // below comes from the successful load.
    EXPECT_FALSE(wrapper.LoadAnimation("models/none.anm"));
    EXPECT_EQ(wrapper.GetHierarchy(), nullptr);

    ASSERT_TRUE(wrapper.LoadAnimation(walkPath.c_str()));
    engine::Hierarchy* hierarchy = wrapper.GetHierarchy();
    ASSERT_NE(hierarchy, nullptr);
    // The root frame does not hold this hierarchy, so it had to be found further down the frame
    // tree.
    EXPECT_NE(engine::FrameGetHierarchy(engine::ClumpGetFrame(wrapper.GetClump())), hierarchy);
    EXPECT_EQ(hierarchy->currentAnimation, wrapper.GetAnimation());
    EXPECT_NE(hierarchy->flags & engine::HierarchyUpdateWorldMatrices, 0u);
    EXPECT_EQ(engine::SkinAtomicGetHierarchy(wrapper.Part(0).atomic), hierarchy);
    EXPECT_NE(hierarchy->nodes[0].frame, nullptr) << "attached to the frames";

    // From memory: a block without the animation chunk leaves the animation playing.
    engine::Animation* walking = wrapper.GetAnimation();
    const std::string noAnimation = modelkit::AfterOtherChunks("");
    // The block points straight into the string, which therefore has to outlive the load. The
    // casts are there because the block's pointer is not const.
    const engine::StreamMemory empty{reinterpret_cast<std::byte*>(const_cast<char*>(noAnimation.data())),
                                     static_cast<std::uint32_t>(noAnimation.size())};
    EXPECT_FALSE(wrapper.LoadAnimationFromMemory(&empty));
    EXPECT_EQ(wrapper.GetAnimation(), walking);
    const std::string idle = modelkit::AfterOtherChunks(
        datakit::AnimationChunk(datakit::PlayOrderedAnimation(datakit::SoldierIdle(), datakit::kSoldierIdleDuration)));
    const engine::StreamMemory block{reinterpret_cast<std::byte*>(const_cast<char*>(idle.data())),
                                     static_cast<std::uint32_t>(idle.size())};
    ASSERT_TRUE(wrapper.LoadAnimationFromMemory(&block));
    EXPECT_NE(wrapper.GetAnimation(), walking);
    EXPECT_EQ(hierarchy->currentAnimation, wrapper.GetAnimation());
    // The animations are their loader's to free, once the clump plays neither; the unloaded wrapper names none.
    engine::Animation* idling = wrapper.GetAnimation();
    wrapper.UnloadClump();
    EXPECT_EQ(wrapper.GetAnimation(), nullptr);
    EXPECT_EQ(wrapper.GetHierarchy(), nullptr);
    engine::AnimationDestroy(walking);
    engine::AnimationDestroy(idling);
}

TEST_F(ClumpWrapperTest, TemplatesChooseOnlyBetweenTaggedAndEveryAtomic) {
    const std::string bytes = FileOf(modelkit::MakeTaggedModel(ThreeBoxes({Strings({"2000"})}, {}, {}), 0.5f));
    const struct {
        std::int32_t mode;
        std::int32_t parts;
    } cases[] = {{Wrapper::kPartsTagged, 1}, {Wrapper::kPartsNone, 3}, {Wrapper::kPartsNoneTranslucent, 3}, {-1, 3}};
    for (const auto& c : cases) {
        Wrapper wrapper;
        // A fresh copy for each case, because creating the wrapper takes the block over and clears
        // its start pointer.
        engine::StreamMemory block = EngineCopy(bytes);
        ASSERT_EQ(wrapper.CreateFromTemplate(&block, 0, c.mode), 1);
        EXPECT_EQ(block.start, nullptr);
        EXPECT_EQ(wrapper.PartCount(), c.parts) << "mode " << c.mode;
        EXPECT_STREQ(wrapper.ModelName(), "");
    }
    Wrapper empty;
    // A block without a model chunk: the call answers 0 and the wrapper stays empty.
    engine::StreamMemory none = EngineCopy(modelkit::AfterOtherChunks(""));
    EXPECT_EQ(empty.CreateFromTemplate(&none, 0, -1), 0);
    EXPECT_EQ(empty.GetClump(), nullptr);
}

TEST_F(ClumpWrapperTest, LoadingAgainReplacesTheModelAndAFailedLoadLeavesItEmpty) {
    const std::string path = ModelFile(ThreeBoxes({}, {}, {}));
    const std::string longName = std::string(100, 'n');
    Wrapper wrapper;
    ASSERT_EQ(wrapper.LoadClump(path.c_str(), -1), 1);
    EXPECT_STREQ(wrapper.ModelName(), path.c_str());
    // The old model is gone before the new file proves loadable, so a failed load leaves no clump,
    // no parts and no flags. The requested name does stay, cut to kNameSize - 1 characters.
    EXPECT_EQ(wrapper.LoadClump(longName.c_str(), -1), 0);
    EXPECT_EQ(std::string(wrapper.ModelName()), longName.substr(0, Wrapper::kNameSize - 1));
    EXPECT_EQ(wrapper.GetClump(), nullptr);
    EXPECT_EQ(wrapper.PartCount(), 0);
    EXPECT_EQ(wrapper.GetFlags(), 0u);
    EXPECT_EQ(wrapper.bounds.Root().firstChild, nullptr) << "no sphere of the old parts stays in the tree";
    EXPECT_EQ(TheEnvironment.world->numClumps, 0);

    ASSERT_EQ(wrapper.LoadClump(path.c_str(), -1), 1);
    wrapper.UnloadClump();
    // Unlike a failed load, unloading clears the name as well.
    EXPECT_STREQ(wrapper.ModelName(), "");
    EXPECT_EQ(TheEnvironment.world->numClumps, 0);
}

TEST_F(ClumpWrapperTest, CleanupDeletesEveryWrapperLeftAndOwnersUnlinkTheirs) {
    const std::string path = ModelFile(ThreeBoxes({}, {}, {}));
    auto* first = new Wrapper();
    auto* second = new Wrapper();
    auto* third = new Wrapper();
    ASSERT_EQ(second->LoadClump(path.c_str(), -1), 1);
    ASSERT_EQ(third->LoadClump(path.c_str(), -1), 1);
    // New wrappers go to the front of the list, so it runs third, second, first. Deleting the
    // middle one must join third to first and take its clump out of the world.
    EXPECT_EQ(Wrapper::FirstWrapper(), third);
    delete second;
    EXPECT_EQ(third->NextWrapper(), first);
    EXPECT_EQ(TheEnvironment.world->numClumps, 1);

    // Deletes first, which has no model, and third, which has one. Both pointers dangle
    // afterwards, so the test must not delete them itself.
    CleanupAllClumps();
    EXPECT_EQ(Wrapper::FirstWrapper(), nullptr);
    EXPECT_EQ(TheEnvironment.world->numClumps, 0);
    EXPECT_EQ(Collideable::First(), nullptr);
}

// Placed models' position and angles are simulation; whether a model is in the engine world or drawn sorted is the
// machine's own view.
TEST_F(ClumpWrapperTest, TheStateHashCoversPositionsAndAnglesButNotDrawFlags) {
    const std::string path = ModelFile(ThreeBoxes({}, {}, {}));
    const auto hash = [] {
        QN_Util::StateHasher hasher;
        Wrapper::AddAllToStateHash(hasher);
        return hasher.Value();
    };
    Wrapper a;
    Wrapper b;
    a.SetPosition({1, 2, 3});
    b.SetHeading(0.5f);
    // Taken while neither wrapper has a model. Loading one, drawing it sorted and taking the other
    // out of the world must all leave this value as it is.
    const std::uint64_t base = hash();

    ASSERT_EQ(a.LoadClump(path.c_str(), Wrapper::kPartsNoneTranslucent), 1);
    b.RemoveFromWorld();
    EXPECT_EQ(hash(), base);

    const struct {
        const char* what;
        void (*change)(Wrapper&);
    } changes[] = {
        {"position",
         [](Wrapper& w) {
             w.SetPosition({1, 2, 3.5f});
         }},
        {"heading", [](Wrapper& w) { w.SetHeading(0.25f); }},
        {"pitch", [](Wrapper& w) { w.SetPitch(0.25f); }},
        {"roll", [](Wrapper& w) { w.SetRoll(0.25f); }},
    };
    for (const auto& c : changes) {
        Wrapper extra;
        // Adding a wrapper already alters the hash, so the change is measured against this value
        // and not against base.
        const std::uint64_t withExtra = hash();
        EXPECT_NE(withExtra, base) << "a new wrapper counts";
        c.change(extra);
        EXPECT_NE(hash(), withExtra) << c.what;
    }
    // The extra wrappers ended with their loop rounds and left the list, so the hash is back to
    // that of a and b alone.
    EXPECT_EQ(hash(), base);
}

} // namespace
} // namespace worldtest
