/*
 * Checks how engine plugins are attached: first the rule for failures, with stub plugins that
 * write down their calls, then the real table, by reading the engine's registries afterwards. The
 * second test turns registry ids into plugin names, folds runs of the same name into one, and
 * compares the sequence with the fixed order. The engine must be initialised before the real
 * plugins attach and is terminated once the ids have been copied out.
 */
#include "shell/EnginePlugins.h"

#include "engine/core/base/Engine.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/toolkits/Random.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/keyframe/Sequence.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "engine/world/toolkits/names/AtomicName.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "engine/world/toolkits/userdata/UserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace shell {
namespace {

// Shared by the stubs, which take no arguments and so have no other way to report. The first test
// empties it before each of its two runs.
std::vector<std::string> attached;

bool Random() {
    attached.push_back("random");
    return true;
}
bool WorldFails() {
    attached.push_back("world");
    return false;
}
// Stands behind the failing world stub in the table, so its absence from the list proves that
// attaching stopped there.
bool Splines() {
    attached.push_back("splines");
    return true;
}
bool NameFails() {
    attached.push_back("name");
    return false;
}

TEST(EnginePluginsTest, ARequiredFailureStopsAtOnceAndTheNamePluginsDoesNot) {
    attached.clear();
    const std::array stopped = {EnginePlugin{"random", Random, true}, EnginePlugin{"world", WorldFails, true},
                                EnginePlugin{"splines", Splines, true}};
    EXPECT_EQ(AttachEnginePlugins(stopped), 0);
    EXPECT_EQ(attached, (std::vector<std::string>{"random", "world"}));

    attached.clear();
    // The last field marks a plugin as required. With false, the failing plugin is still called,
    // but the result stays 1.
    const std::array ignored = {EnginePlugin{"random", Random, true}, EnginePlugin{"name", NameFails, false}};
    EXPECT_EQ(AttachEnginePlugins(ignored), 1);
    EXPECT_EQ(attached, (std::vector<std::string>{"random", "name"}));
}

// The plugin an entry of the engine's own registry belongs to, or null for the engine core's modules.
const char* PluginOf(std::uint32_t id) {
    switch (id) {
        case engine::kRandomPluginId:
            return "random numbers";
        case engine::kSplinePluginId:
            return "splines";
        case engine::kCollisionPluginId:
            return "collision";
        case engine::kKeyframeAnimationPluginId:
            return "keyframe animation";
        case engine::kHierarchicalAnimationPluginId:
            return "hierarchical animation";
        case engine::kSkinPluginId:
            return "skinning";
        case engine::kLodPluginId:
            return "level of detail";
        case engine::kUserDataPluginId:
            return "user data";
        default:
            // The world plugin registers several modules, so the whole id range from materials to
            // world streams counts as one plugin.
            return id >= engine::WorldModuleMaterials && id <= engine::WorldModuleWorldStreams ? "world" : nullptr;
    }
}

// Copies the ids in list order, so they can be searched with iterators. The registry must not be
// null; one without entries gives an empty vector.
std::vector<std::uint32_t> IdsOf(const engine::PluginRegistry* registry) {
    std::vector<std::uint32_t> ids;
    for (const engine::PluginRegistryEntry* entry = registry->firstEntry; entry != nullptr; entry = entry->next) {
        ids.push_back(entry->pluginId);
    }
    return ids;
}

// Every plugin registers its engine-wide block under its own id as it attaches, so the engine's registry shows the
// order in which the table really attached them; the name plugin extends only atomics.
TEST(EnginePluginsTest, TheEnginesPluginsAttachInTheirFixedOrder) {
    for (const EnginePlugin& plugin : EnginePlugins()) {
        // Only the atomic names may fail without stopping start-up; the other entries must be
        // marked as required.
        EXPECT_EQ(plugin.required, std::string(plugin.name) != "atomic names") << plugin.name;
    }
    ASSERT_NE(engine::EngineInit(nullptr, 0), 0);
    ASSERT_EQ(AttachEnginePlugins(), 1);
    std::vector<std::string> attached;
    for (const std::uint32_t id : IdsOf(engine::EngineRegistry())) {
        const char* plugin = PluginOf(id);
        // Only neighbouring repeats are dropped. A plugin whose entries were split by another's
        // would appear twice and fail the comparison, so interleaving is caught as well as a wrong
        // order.
        if (plugin != nullptr && (attached.empty() || attached.back() != plugin)) {
            attached.push_back(plugin);
        }
    }
    const std::vector<std::uint32_t> atomic = IdsOf(engine::AtomicRegistry());
    const auto lod = std::find(atomic.begin(), atomic.end(), engine::kLodPluginId);
    const auto names = std::find(atomic.begin(), atomic.end(), engine::kAtomicNamePluginId);
    // The name plugin has no engine-wide entry to show its place. It counts as attached last when
    // its atomic entry comes after the one for level of detail and ends the list.
    if (lod < names && names + 1 == atomic.end()) {
        attached.emplace_back("atomic names");
    }
    engine::EngineTerm();
    EXPECT_EQ(attached, (std::vector<std::string>{"random numbers", "world", "splines", "collision",
                                                  "keyframe animation", "hierarchical animation", "skinning",
                                                  "level of detail", "user data", "atomic names"}));
}

} // namespace
} // namespace shell
