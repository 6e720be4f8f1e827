/*
 * Checks how a plugin registry places blocks behind a record, runs the plugins' callbacks over an
 * object and limits its size. Each test adds plugins, then compares the offsets and sizes reported
 * or the order in which the callbacks ran. The callbacks write to one shared list, emptied before
 * every test. Plugins can be added only while the engine runs, so the fixture starts it first.
 */
#include "engine/core/plugin/PluginRegistry.h"

#include "engine/core/base/EngineError.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

struct Thing {
    std::int64_t own;
};

std::vector<std::string> calls;

// The letter is a template argument, so each instance is a plain function of its own that fits the
// callback type and can still be told apart in the list.
template <char Name>
void* Construct(void* object, std::int32_t, std::int32_t) {
    calls.push_back(std::string("init ") + Name);
    return object;
}

template <char Name>
void* Destruct(void* object, std::int32_t, std::int32_t) {
    calls.push_back(std::string("deinit ") + Name);
    return object;
}

template <char Name>
void* Copy(void* destination, const void*, std::int32_t, std::int32_t) {
    calls.push_back(std::string("copy ") + Name);
    return destination;
}

// The null return makes PluginRegistryInitObject give up and undo the plugins already built.
void* Refuse(void*, std::int32_t, std::int32_t) {
    calls.emplace_back("refuse");
    return nullptr;
}

void* GrantRights(void* object, std::int32_t, std::int32_t, std::uint32_t extra) {
    calls.push_back("rights " + std::to_string(extra));
    return object;
}

class PluginRegistryTest : public EngineTest {
protected:
    void SetUp() override {
        calls.clear();
        // Without a running engine PluginRegistryAddPlugin answers -1, so a failed start has to
        // stop the test here.
        ASSERT_EQ(EngineInit(nullptr, 0), 1);
    }

    PluginRegistry registry_ = MakePluginRegistry(sizeof(Thing));
};

TEST_F(PluginRegistryTest, BlocksFollowTheRecordAtTheirAlignment) {
    // Blocks are rounded up to eight bytes: the 5 bytes at offset 8 use up 8 to 15, so the next
    // block starts at 16 and the one after at 24. A block of size 0 takes no room, so the
    // following plugin gets 24 as well.
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 5, 0x101, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 8, 0x102, nullptr, nullptr, nullptr), 16);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 0, 0x103, nullptr, nullptr, nullptr), 24);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, sizeof(void*), 0x104, nullptr, nullptr, nullptr), 24);
    EXPECT_EQ(registry_.objectSize, 24 + static_cast<std::int32_t>(sizeof(void*)));

    // A known id keeps its first block: the new size 64 is ignored, and the object stays at 24 + 8
    // = 32 bytes with eight-byte pointers.
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 64, 0x101, nullptr, nullptr, nullptr), 8) << "registered again";
    EXPECT_EQ(registry_.objectSize, 32);
    EXPECT_EQ(PluginRegistryGetPluginOffset(&registry_, 0x102), 16);
    EXPECT_EQ(PluginRegistryGetPluginOffset(&registry_, 0x999), -1);
}

TEST_F(PluginRegistryTest, ObjectsAreBuiltInOrderAndTakenDownInReverse) {
    PluginRegistryAddPlugin(&registry_, 4, 1, Construct<'a'>, Destruct<'a'>, Copy<'a'>);
    PluginRegistryAddPlugin(&registry_, 4, 2, Construct<'b'>, Destruct<'b'>, nullptr);
    PluginRegistryAddPlugin(&registry_, 4, 3, nullptr, nullptr, Copy<'c'>);
    // These objects have no room for the plugin blocks. That works because the callbacks only
    // record the call and return a pointer; one that touched its block would run past the Thing.
    Thing a{};
    Thing b{};
    EXPECT_EQ(PluginRegistryInitObject(&registry_, &a), &registry_);
    EXPECT_EQ(PluginRegistryCopyObject(&registry_, &b, &a), &registry_);
    EXPECT_EQ(PluginRegistryDeinitObject(&registry_, &a), &registry_);
    EXPECT_EQ(calls, (std::vector<std::string>{"init a", "init b", "copy a", "copy c", "deinit b", "deinit a"}));
}

TEST_F(PluginRegistryTest, AFailingConstructorUndoesTheOnesBeforeIt) {
    PluginRegistryAddPlugin(&registry_, 4, 1, Construct<'a'>, Destruct<'a'>, nullptr);
    PluginRegistryAddPlugin(&registry_, 4, 2, Construct<'b'>, Destruct<'b'>, nullptr);
    PluginRegistryAddPlugin(&registry_, 4, 3, Refuse, Destruct<'c'>, nullptr);
    PluginRegistryAddPlugin(&registry_, 4, 4, Construct<'d'>, Destruct<'d'>, nullptr);
    Thing thing{};
    EXPECT_EQ(PluginRegistryInitObject(&registry_, &thing), nullptr);
    // Plugin 3 refused, so its own destructor is not run, and plugin 4 is never reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"init a", "init b", "refuse", "deinit b", "deinit a"}));
}

TEST_F(PluginRegistryTest, AMaximumSizeRefusesLargerPluginsQuietly) {
    // The 16 counts bytes beyond the record, so the limit is 8 + 16 = 24. The 12-byte block rounds
    // up to 16 and fills it, leaving nothing for 4 more.
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, 16), 1);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 12, 1, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 4, 2, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(PendingError(), ErrorNone);
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, 64), 0) << "too late once a plugin is in";
}

TEST_F(PluginRegistryTest, AMaximumIsOnlyTightenedAndOnlyBeforeAnyPlugin) {
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, 40), 1);
    EXPECT_EQ(registry_.maxSize, 48);
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, 16), 1);
    EXPECT_EQ(registry_.maxSize, 24);
    // 20 would mean 8 + 20 = 28, wider than the 24 in force, so the call reports success but
    // changes nothing.
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, 20), 1) << "more than the limit's extra bytes, less than the limit";
    EXPECT_EQ(registry_.maxSize, 24);

    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 0, 1, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(registry_.objectSize, registry_.baseSize);
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, 8), 0) << "a plugin of no size is a plugin all the same";
    EXPECT_EQ(registry_.maxSize, 24);
}

TEST_F(PluginRegistryTest, SizesBeyondTheIntegersAreRefusedOrCappedNotWrapped) {
    // 8 + INT32_MAX does not fit in 32 bits, so the limit stops at INT32_MAX. A plugin of that
    // size would overflow the same way and is refused, with the object size left at 8 + 8 = 16.
    EXPECT_EQ(PluginRegistrySetMaxSize(&registry_, INT32_MAX), 1);
    EXPECT_EQ(registry_.maxSize, INT32_MAX);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 8, 1, nullptr, nullptr, nullptr), 8);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, INT32_MAX, 2, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(registry_.objectSize, 16);
}

TEST_F(PluginRegistryTest, StreamCallbacksNeedARegisteredPlugin) {
    EXPECT_EQ(PluginRegistryAddPluginStream(&registry_, 1, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(PluginRegistrySetStreamAlwaysCallback(&registry_, 1, nullptr), -1);
    EXPECT_EQ(PluginRegistrySetStreamRightsCallback(&registry_, 1, GrantRights), -1);
    PluginRegistryAddPlugin(&registry_, 4, 1, nullptr, nullptr, nullptr);
    Thing thing{};
    EXPECT_EQ(PluginRegistryInvokeRights(&registry_, 1, &thing, 5), nullptr) << "no rights callback yet";
    EXPECT_EQ(PluginRegistrySetStreamRightsCallback(&registry_, 1, GrantRights), 8);
    EXPECT_EQ(PluginRegistryInvokeRights(&registry_, 1, &thing, 5), &registry_);
    EXPECT_EQ(PluginRegistryInvokeRights(&registry_, 2, &thing, 5), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"rights 5"}));
}

TEST_F(PluginRegistryTest, TermEmptiesEveryRegistryButKeepsItsMaximum) {
    PluginRegistry other = MakePluginRegistry(40);
    EXPECT_EQ(PluginRegistrySetMaxSize(&other, 8), 1);
    PluginRegistryAddPlugin(&other, 4, 1, nullptr, nullptr, nullptr);
    PluginRegistryAddPlugin(&registry_, 4, 1, nullptr, nullptr, nullptr);
    PluginRegistryAddPlugin(&registry_, 4, 2, nullptr, nullptr, nullptr);
    // EngineTerm is given no registry, yet both are emptied, so the engine has to keep track of
    // them itself.
    ASSERT_EQ(EngineTerm(), 1);

    for (const PluginRegistry* emptied : {&registry_, &other}) {
        EXPECT_EQ(emptied->objectSize, emptied->baseSize);
        EXPECT_EQ(emptied->firstEntry, nullptr);
        EXPECT_EQ(emptied->lastEntry, nullptr);
    }
    EXPECT_EQ(other.maxSize, 48);
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 4, 1, nullptr, nullptr, nullptr), -1) << "no entries before init";

    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    // Plugin 2 sat at 16, behind plugin 1, before the engine stopped; offset 8 shows that the
    // layout starts afresh.
    EXPECT_EQ(PluginRegistryAddPlugin(&registry_, 4, 2, nullptr, nullptr, nullptr), 8);
}

} // namespace
} // namespace enginetest
