#pragma once

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/RenderDevice.h"
#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

constexpr std::int32_t kEngineVersion = 0x31001;

// EngineInit's flags bit 0: engine objects come one by one from the memory functions, not from free lists.
constexpr std::int32_t EngineInitHeapObjects = 0x1;

// The device driver EngineOpen opens: its template record, whose request entry answers the requests of
// the open. The game gives the Direct3D 7 driver; null leaves the engine without a device.
void EngineSetDevice(const RenderDevice* device);

// The life cycle: init, then open, start, stop, close, term, each nonzero on success. Plugins of every
// type are registered between init and open.
std::int32_t EngineInit(const EngineMemoryFunctions* memoryFunctions, std::int32_t flags);
std::int32_t EngineOpen(void* deviceParameter);
std::int32_t EngineStart();
void EngineStop();
std::int32_t EngineClose();
std::int32_t EngineTerm();
std::int32_t EngineGetVersion();

bool EngineIsOpen();

// The block at `offset` in the open instance; null while no engine is open or no plugin of this engine holds
// `offset` (-1, or one a toolkit kept from an engine since terminated).
void* EnginePluginData(std::int32_t offset);

// The engine instance is a type of its own: its plugins' blocks follow the instance record.
std::int32_t EngineRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor);
std::int32_t EngineGetPluginOffset(std::uint32_t pluginId);
// Its entries in the order the plugins registered.
const PluginRegistry* EngineRegistry();

} // namespace engine
