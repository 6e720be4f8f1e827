#pragma once

#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

// The plugin functions an object type offers are its registry's own operations on that type's registry. One
// definition serves every type; a type names the ones it offers, e.g.
//     inline constexpr auto AtomicRegisterPlugin = PluginForwarders<AtomicRegistry>::Register;
template <PluginRegistry* (*Registry)()>
struct PluginForwarders {
    static std::int32_t Register(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                 PluginDestructor destructor, PluginCopy copy) {
        return PluginRegistryAddPlugin(Registry(), size, pluginId, constructor, destructor, copy);
    }
    static std::int32_t RegisterStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                       PluginStreamGetSize getSize) {
        return PluginRegistryAddPluginStream(Registry(), pluginId, read, write, getSize);
    }
    static std::int32_t SetStreamAlways(std::uint32_t pluginId, PluginStreamAlways callback) {
        return PluginRegistrySetStreamAlwaysCallback(Registry(), pluginId, callback);
    }
    static std::int32_t SetStreamRights(std::uint32_t pluginId, PluginStreamRights callback) {
        return PluginRegistrySetStreamRightsCallback(Registry(), pluginId, callback);
    }
    static std::int32_t GetOffset(std::uint32_t pluginId) {
        return PluginRegistryGetPluginOffset(Registry(), pluginId);
    }
};

} // namespace engine
