/*
 * Turns the engine's attach calls into functions that answer yes or no, lists them in one constant
 * table and attaches a list from front to back. The wrappers convert results that are compared
 * with zero, so that they fit the table's function pointer; random numbers, splines and collision
 * go in directly. A caller may pass a list of its own instead of the table.
 */
#include "shell/EnginePlugins.h"

#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/toolkits/Random.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/keyframe/Sequence.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "engine/world/toolkits/names/AtomicName.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "engine/world/toolkits/userdata/UserData.h"

#include <array>

namespace shell {
namespace {

bool AttachWorld() {
    return engine::WorldPluginAttach() != 0;
}

bool AttachKeyframeAnimation() {
    return engine::KeyframeAnimationPluginAttach() != 0;
}

bool AttachHierarchicalAnimation() {
    return engine::HierarchicalAnimationPluginAttach() != 0;
}

bool AttachSkinning() {
    return engine::SkinPluginAttach() != 0;
}

bool AttachLevelOfDetail() {
    return engine::LODAtomicPluginAttach() != 0;
}

bool AttachUserData() {
    return engine::UserDataPluginAttach() != 0;
}

// The program's own plugin: a model without names is still a model, so its failure is not fatal.
bool AttachNames() {
    // Zero and negative results both count as failure here, while the wrappers above reject zero
    // alone.
    return engine::AttachNamePlugin() > 0;
}

constexpr std::array kPlugins = {
    EnginePlugin{"random numbers", engine::RandomPluginAttach, true},
    EnginePlugin{"world", AttachWorld, true},
    EnginePlugin{"splines", engine::SplinePluginAttach, true},
    EnginePlugin{"collision", engine::CollisionPluginAttach, true},
    EnginePlugin{"keyframe animation", AttachKeyframeAnimation, true},
    EnginePlugin{"hierarchical animation", AttachHierarchicalAnimation, true},
    EnginePlugin{"skinning", AttachSkinning, true},
    EnginePlugin{"level of detail", AttachLevelOfDetail, true},
    EnginePlugin{"user data", AttachUserData, true},
    EnginePlugin{"atomic names", AttachNames, false},
};

} // namespace

std::span<const EnginePlugin> EnginePlugins() {
    return kPlugins;
}

std::int32_t AttachEnginePlugins(std::span<const EnginePlugin> plugins) {
    for (const EnginePlugin& plugin : plugins) {
        // The attach call stands left of && so that it runs for optional plugins too; with the
        // operands swapped, a plugin that is not required would be skipped without a try.
        if (!plugin.attach() && plugin.required) {
            return 0;
        }
    }
    return 1;
}

} // namespace shell
