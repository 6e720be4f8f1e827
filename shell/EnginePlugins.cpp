#include "shell/EnginePlugins.h"

#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/toolkits/Random.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/animation/Hierarchy.h"

#include <array>

namespace shell {
namespace {

bool AttachWorld() {
    return engine::WorldPluginAttach() != 0;
}

bool AttachHierarchicalAnimation() {
    return engine::HierarchicalAnimationPluginAttach() != 0;
}

constexpr std::array kPlugins = {
    EnginePlugin{"random numbers", engine::RandomPluginAttach, true},
    EnginePlugin{"world", AttachWorld, true},
    EnginePlugin{"splines", engine::SplinePluginAttach, true},
    EnginePlugin{"hierarchical animation", AttachHierarchicalAnimation, true},
};

} // namespace

std::span<const EnginePlugin> EnginePlugins() {
    return kPlugins;
}

std::int32_t AttachEnginePlugins(std::span<const EnginePlugin> plugins) {
    for (const EnginePlugin& plugin : plugins) {
        if (!plugin.attach() && plugin.required) {
            return 0;
        }
    }
    return 1;
}

} // namespace shell
