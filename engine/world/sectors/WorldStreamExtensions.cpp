/*
 * Connects worlds, world sectors and geometries to the stream extensions, and keeps a count of
 * module opens. The two attach functions register callbacks under plugin ids. When a rights
 * extension is read, its pair goes into a file-level pending record for that kind of object, not
 * into the object passed in; the chunk readers fetch the record through the accessors. Writing and
 * sizing work from the object's own pipeline pointer instead. The open count lives in plugin data
 * that the engine reserves, found by the offset kept here.
 */
#include "engine/core/base/Engine.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/geometry/GeometryNative.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "engine/world/sectors/WorldStream.h"

#include <cstddef>

namespace engine {
namespace {

struct StreamModule {
    std::int32_t opens;
};

// Negative until WorldStreamModuleAttach stores the offset it was given; a failed registration
// leaves it negative too.
std::int32_t moduleOffset = -1;
// Only one object of each kind has its extensions read at a time.
PipelineRights pendingWorldRights{};
PipelineRights pendingSectorRights{};

StreamModule* ModuleAt(void* instance, std::int32_t offset) {
    return reinterpret_cast<StreamModule*>(static_cast<std::byte*>(instance) + offset);
}

} // namespace

PipelineRights& WorldPendingRights() {
    return pendingWorldRights;
}

PipelineRights& WorldSectorPendingRights() {
    return pendingSectorRights;
}

// The object pointer is ignored: the pair waits in the pending record until the chunk reader has
// finished with the extensions. A caller must clear that record first, or a world without this
// extension would pick up the pair of the one before it.
Stream* WorldRightsStreamRead(Stream* stream, std::uint32_t length, void*, std::int32_t, std::int32_t) {
    return PipelineRightsStreamRead(stream, length, &pendingWorldRights);
}

Stream* WorldRightsStreamWrite(Stream* stream, std::uint32_t, const void* world, std::int32_t, std::int32_t) {
    return PipelineRightsStreamWrite(stream, static_cast<const EngineWorld*>(world)->pipeline);
}

std::int32_t WorldRightsStreamGetSize(const void* world, std::int32_t, std::int32_t) {
    return PipelineRightsStreamGetSize(static_cast<const EngineWorld*>(world)->pipeline);
}

Stream* WorldSectorRightsStreamRead(Stream* stream, std::uint32_t length, void*, std::int32_t, std::int32_t) {
    return PipelineRightsStreamRead(stream, length, &pendingSectorRights);
}

Stream* WorldSectorRightsStreamWrite(Stream* stream, std::uint32_t, const void* sector, std::int32_t, std::int32_t) {
    return PipelineRightsStreamWrite(stream, static_cast<const WorldSector*>(sector)->pipeline);
}

std::int32_t WorldSectorRightsStreamGetSize(const void* sector, std::int32_t, std::int32_t) {
    return PipelineRightsStreamGetSize(static_cast<const WorldSector*>(sector)->pipeline);
}

// Takes nothing from the stream, whatever length the chunk gives. Together with the writer that
// adds nothing and the size of 0, this keeps the three callbacks in agreement.
Stream* WorldSectorNativeStreamRead(Stream* stream, std::uint32_t, void*, std::int32_t, std::int32_t) {
    return stream;
}

Stream* WorldSectorNativeStreamWrite(Stream* stream, std::uint32_t, const void*, std::int32_t, std::int32_t) {
    return stream;
}

std::int32_t WorldSectorNativeStreamGetSize(const void*, std::int32_t, std::int32_t) {
    return 0;
}

void* WorldStreamModuleOpen(void* instance, std::int32_t offset, std::int32_t) {
    ++ModuleAt(instance, offset)->opens;
    return instance;
}

void* WorldStreamModuleClose(void* instance, std::int32_t offset, std::int32_t) {
    --ModuleAt(instance, offset)->opens;
    return instance;
}

std::int32_t WorldStreamModuleOpens() {
    // Reports 0 when the engine has no data for the module, so it can be asked without checking
    // for that first.
    const auto* module = static_cast<const StreamModule*>(EnginePluginData(moduleOffset));
    return module != nullptr ? module->opens : 0;
}

bool WorldStreamModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(StreamModule), WorldModuleWorldStreams, WorldStreamModuleOpen,
                                        WorldStreamModuleClose);
    return moduleOffset >= 0;
}

// Each plugin is registered before its stream callbacks, under the same id. The size of 0 asks for
// no bytes in the object, and the chain stops at the first negative result, leaving earlier
// registrations in place.
bool WorldNativeDataAttach() {
    return GeometryRegisterPlugin(0, WorldPluginNativeData, nullptr, nullptr, nullptr) >= 0 &&
           GeometryRegisterPluginStream(WorldPluginNativeData, GeometryNativeStreamRead, GeometryNativeStreamWrite,
                                        GeometryNativeStreamGetSize) >= 0 &&
           WorldSectorRegisterPlugin(0, WorldPluginNativeData, nullptr, nullptr, nullptr) >= 0 &&
           WorldSectorRegisterPluginStream(WorldPluginNativeData, WorldSectorNativeStreamRead,
                                           WorldSectorNativeStreamWrite, WorldSectorNativeStreamGetSize) >= 0;
}

bool WorldRightsAttach() {
    return WorldRegisterPlugin(0, WorldPluginRights, nullptr, nullptr, nullptr) >= 0 &&
           WorldRegisterPluginStream(WorldPluginRights, WorldRightsStreamRead, WorldRightsStreamWrite,
                                     WorldRightsStreamGetSize) >= 0 &&
           WorldSectorRegisterPlugin(0, WorldPluginRights, nullptr, nullptr, nullptr) >= 0 &&
           WorldSectorRegisterPluginStream(WorldPluginRights, WorldSectorRightsStreamRead, WorldSectorRightsStreamWrite,
                                           WorldSectorRightsStreamGetSize) >= 0;
}

} // namespace engine
