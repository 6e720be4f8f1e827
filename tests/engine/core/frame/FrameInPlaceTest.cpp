#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/frame/Frame.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// A frame plugin whose block is not a whole number of blocks: it fills every byte it asked for when a frame
// is made and checks them when the frame goes, so that a frame in too little memory shows under the
// sanitizers and one taken down twice or never shows in the log.
constexpr std::int32_t kMarkSize = 12;
constexpr std::byte kMark{0x5A};
std::vector<const void*> madeFrames;
std::vector<const void*> goneFrames;

void* Mark(void* frame, std::int32_t offset, std::int32_t size) {
    std::memset(static_cast<std::byte*>(frame) + offset, static_cast<int>(kMark), static_cast<std::size_t>(size));
    madeFrames.push_back(frame);
    return frame;
}

void* CheckMark(void* frame, std::int32_t offset, std::int32_t size) {
    const std::byte* block = static_cast<std::byte*>(frame) + offset;
    for (std::int32_t i = 0; i < size; ++i) {
        EXPECT_EQ(block[i], kMark) << "byte " << i << " of the plugin block";
    }
    goneFrames.push_back(frame);
    return frame;
}

bool AttachMarkPlugin() {
    return FrameRegisterPlugin(kMarkSize, 0x7200, Mark, CheckMark, nullptr) >= 0;
}

// Memory a caller sets aside for one frame, exactly as large as a frame with its plugins.
std::unique_ptr<std::byte[]> FrameMemory(std::int32_t size = FrameRegistry()->objectSize) {
    return std::make_unique<std::byte[]>(static_cast<std::size_t>(size));
}

std::int32_t syncs = 0;

FramedObject* CountSync(FramedObject* object) {
    ++syncs;
    return object;
}

class FrameInPlaceTest : public EngineTest {
protected:
    void SetUp() override {
        madeFrames.clear();
        goneFrames.clear();
        syncs = 0;
        ASSERT_TRUE(StartEngineOnScriptedDevice(AttachMarkPlugin));
    }

    static EngineFrame* InitInPlace(std::byte* memory) {
        EXPECT_EQ(FrameInitInPlace(memory), 1);
        return reinterpret_cast<EngineFrame*>(memory);
    }
};

TEST_F(FrameInPlaceTest, AnInPlaceFrameTakesPartInAHierarchyLikeAnyOther) {
    auto memory = FrameMemory();
    EngineFrame* middle = InitInPlace(memory.get());
    EXPECT_NE(middle->privateFlags & FrameInPlace, 0);
    EXPECT_EQ(FrameGetRoot(middle), middle);
    EXPECT_EQ(middle->modelling.flags, MatrixTypeMask);
    EXPECT_EQ(madeFrames, (std::vector<const void*>{middle}));
    EXPECT_EQ(FrameValidatePlugins(), 1);

    EngineFrame* top = FrameCreate();
    EngineFrame* below = FrameCreate();
    FrameAddChild(top, middle);
    FrameAddChild(middle, below);
    FramedObject object{};
    object.sync = CountSync;
    ObjectSetFrame(&object, below);
    const Vector3 right{1.0f, 0.0f, 0.0f};
    const Vector3 up{0.0f, 2.0f, 0.0f};
    FrameTranslate(top, &right, MatrixCombineReplace);
    FrameTranslate(middle, &up, MatrixCombineReplace);
    EXPECT_EQ(FrameSyncDirty(), 1);
    EXPECT_EQ(syncs, 1);
    EXPECT_THAT(below->world.position, VectorEq(Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_NE(middle->privateFlags & FrameInPlace, 0) << "the synchronisation keeps the mark";

    FrameRemoveChild(middle);
    EXPECT_EQ(FrameGetRoot(below), middle);
    EXPECT_EQ(top->firstChild, nullptr);
    EXPECT_THAT(FrameGetWorldMatrix(below)->position, VectorEq(up));

    // Taken down while it has a parent, a child and a place on the dirty-frame list.
    FrameAddChild(top, middle);
    ASSERT_EQ(engineInstance->dirtyFrames.next, &top->dirtyLink);
    EXPECT_EQ(FrameDeInitInPlace(middle), 1);
    EXPECT_EQ(goneFrames, (std::vector<const void*>{middle}));
    EXPECT_EQ(top->firstChild, nullptr);
    EXPECT_EQ(below->parent, nullptr);
    EXPECT_EQ(FrameGetRoot(below), below);
    EXPECT_EQ(object.parent, below);

    // Nothing points into the caller's memory any more: the sanitizers see every later use of it.
    memory.reset();
    syncs = 0;
    FrameTranslate(below, &right, MatrixCombinePostConcat);
    FrameSyncDirty();
    EXPECT_EQ(syncs, 1);
    ObjectRemoveFromFrame(&object);
    FrameDestroy(below);
    FrameDestroy(top);
}

TEST_F(FrameInPlaceTest, TheFramesMemoryStaysWithItsCallerWhateverTakesTheFrameDown) {
    auto memory = FrameMemory();
    EngineFrame* inPlace = InitInPlace(memory.get());
    EngineFrame* child = FrameCreate();
    FrameAddChild(inPlace, child);

    // A copy is an ordinary frame, which its destruction returns.
    EngineFrame* copy = FrameCloneHierarchy(inPlace);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->privateFlags & FrameInPlace, 0);
    EXPECT_EQ(FrameCount(copy), 2);
    FrameDestroyHierarchy(copy);

    // A hierarchy destroyed as a whole takes the in-place frame's plugins down but leaves its memory.
    EngineFrame* top = FrameCreate();
    FrameAddChild(top, inPlace);
    goneFrames.clear();
    FrameDestroyHierarchy(top);
    EXPECT_EQ(goneFrames, (std::vector<const void*>{child, inPlace, top}));

    // Had the free list taken the memory, one of these frames would be made in it after it is freed.
    const auto callersMemory = reinterpret_cast<std::uintptr_t>(memory.get());
    memory.reset();
    std::vector<EngineFrame*> frames;
    for (int i = 0; i < 60; ++i) {
        frames.push_back(FrameCreate());
        ASSERT_NE(frames.back(), nullptr);
        EXPECT_NE(reinterpret_cast<std::uintptr_t>(frames.back()), callersMemory);
    }
    for (EngineFrame* frame : frames) {
        FrameDestroy(frame);
    }
}

TEST_F(FrameInPlaceTest, NoFrameIsMadeInPlaceOnAStoppedEngine) {
    auto memory = FrameMemory();
    EngineStop();
    EXPECT_EQ(FrameInitInPlace(memory.get()), 0);
    EXPECT_TRUE(madeFrames.empty());
}

// The frame registry's limit outlives the engine, so each test puts back the one it found.
class FrameMaxSizeTest : public EngineTest {
protected:
    FrameMaxSizeTest() : saved_(*FrameRegistry()) {}
    ~FrameMaxSizeTest() override {
        FrameRegistry()->maxSize = saved_.maxSize;
        FrameRegistry()->maxSizeSet = saved_.maxSizeSet;
    }

    static std::int32_t ReservedExtra() {
        return FrameRegistry()->maxSize - static_cast<std::int32_t>(sizeof(EngineFrame));
    }

    const PluginRegistry saved_;
};

TEST_F(FrameMaxSizeTest, ExtraBytesAreTakenUpToWholePluginBlocks) {
    struct Case {
        std::int32_t extra;
        std::int32_t reserved;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 8}, Case{8, 8}, Case{9, 16}, Case{12, 16}}) {
        FrameRegistry()->maxSizeSet = false;
        EXPECT_EQ(FrameSetMaxPluginsSize(c.extra), 1);
        EXPECT_EQ(ReservedExtra(), c.reserved) << "for " << c.extra << " extra bytes";
    }
}

TEST_F(FrameMaxSizeTest, MemorySetAsideBeforeThePluginsAreKnownHoldsEveryFrame) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    EXPECT_EQ(FrameSetMaxPluginsSize(kMarkSize), 1);
    const std::int32_t setAside = FrameRegistry()->maxSize;
    EXPECT_EQ(setAside, static_cast<std::int32_t>(sizeof(EngineFrame)) + 16);

    EXPECT_EQ(FrameRegisterPlugin(kMarkSize, 0x7200, Mark, CheckMark, nullptr),
              static_cast<std::int32_t>(sizeof(EngineFrame)));
    EXPECT_EQ(FrameRegisterPlugin(1, 0x7201, nullptr, nullptr, nullptr), -1) << "no room left";
    EXPECT_EQ(PendingError(), ErrorNone);
    EXPECT_EQ(FrameSetMaxPluginsSize(64), 0) << "too late once a plugin is in";
    EXPECT_EQ(FrameRegistry()->maxSize, setAside);

    int window = 1;
    ASSERT_EQ(EngineOpen(&window), 1);
    ASSERT_EQ(EngineStart(), 1);
    auto memory = FrameMemory(setAside);
    ASSERT_EQ(FrameInitInPlace(memory.get()), 1);
    EXPECT_EQ(FrameDeInitInPlace(reinterpret_cast<EngineFrame*>(memory.get())), 1);
}

} // namespace
} // namespace enginetest
