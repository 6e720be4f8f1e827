/*
 * Moves the engine through init, open, start, stop, close and term, with the status in the current
 * instance deciding which step is accepted. Outside an open engine `engineInstance` points at a
 * static record. EngineOpen copies that record into a larger allocation with room for the plugin
 * blocks, and EngineClose copies the fixed part back. Device requests bracket the plugin
 * constructors and destructors, so plugins start after the device and end before it stops.
 */
#include "engine/core/base/Engine.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/image/Image.h"

#include <cstring>

namespace engine {
namespace {

EngineInstance staticInstance{};
PluginRegistry engineRegistry = MakePluginRegistry(sizeof(EngineInstance));
// Either 0 or 1: EngineOpen requires EngineStatusInitialised, which an instance loses once it is
// open.
std::int32_t openEngines = 0;
const RenderDevice* deviceTemplate = nullptr;

// Needs `engineInstance` to be set. The memory functions are taken by value, so the caller's
// record need not outlive EngineInit.
void InstallServices(const EngineMemoryFunctions* memoryFunctions) {
    engineInstance->stringFuncs = DefaultStringFunctions();
    engineInstance->memoryFuncs = memoryFunctions != nullptr ? *memoryFunctions : DefaultMemoryFunctions();
    engineInstance->fileFuncs = DefaultFileFunctions();
    FreeListForgetAll();
}

// The static record takes over the fixed part of the instance that closes (or failed to open).
void ReturnToStaticInstance(EngineInstance* instance) {
    // Copied before the free, and `engineInstance` is redirected before it too, so the current
    // instance never points at released memory. The plugin blocks beyond the fixed part are
    // dropped.
    std::memcpy(&staticInstance, instance, sizeof(EngineInstance));
    engineInstance = &staticInstance;
    EngineFree(instance);
}

} // namespace

void EngineSetDevice(const RenderDevice* device) {
    // Only the pointer is kept, so the record must still exist when EngineOpen reads it.
    deviceTemplate = device;
}

std::int32_t EngineInit(const EngineMemoryFunctions* memoryFunctions, std::int32_t flags) {
    // Tested before anything changes: a second init while objects exist must not swap the allocator of
    // the free lists under them, nor leave an open engine for the static record.
    if (engineInstance != nullptr && engineInstance->status != EngineStatusNone) {
        return 0;
    }
    engineInstance = &staticInstance;
    if ((flags & EngineInitHeapObjects) != 0) {
        engineInstance->freeListAlloc = FreeListAllocFromHeap;
        engineInstance->freeListFree = FreeListFreeToHeap;
    } else {
        engineInstance->freeListAlloc = FreeListAlloc;
        engineInstance->freeListFree = FreeListFree;
    }
    InstallServices(memoryFunctions);
    // The registry has to accept entries before the core modules can register. On failure it is
    // closed again and the status is left as it was, so EngineInit can be repeated.
    if (!PluginRegistryOpenEntries() || !RegisterCoreModules()) {
        PluginRegistryCloseEntries();
        return 0;
    }
    engineInstance->status = EngineStatusInitialised;
    return 1;
}

std::int32_t EngineOpen(void* deviceParameter) {
    // Lets an open without any init reach the status test and report ErrorNotInitialised.
    if (engineInstance == nullptr) {
        engineInstance = &staticInstance;
    }
    if (engineInstance->status != EngineStatusInitialised) {
        RaiseCoreError(ErrorNotInitialised);
        return 0;
    }
    if (deviceParameter == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return 0;
    }
    if (deviceTemplate == nullptr || deviceTemplate->SystemRequest == nullptr) {
        return 0;
    }
    // The size is fixed here from the plugins registered so far; a block added later would lie
    // outside this allocation.
    const auto size = static_cast<std::size_t>(engineRegistry.objectSize);
    auto* instance = static_cast<EngineInstance*>(EngineMalloc(size));
    if (instance == nullptr) {
        return 0;
    }
    // The plugin blocks start zeroed: a module tells from its block whether it has been started.
    std::memset(static_cast<void*>(instance), 0, size);
    // Carries the services chosen by EngineInit into the new instance. It covers the fixed part
    // only, so the plugin blocks stay zero.
    std::memcpy(instance, &staticInstance, sizeof(EngineInstance));
    engineInstance = instance;

    // Requests go through the template here because the instance has no device record until
    // DeviceRequestGetRecord fills it.
    const auto request = deviceTemplate->SystemRequest;
    if (request(DeviceRequestGetRecord, &instance->device, &instance->memoryFuncs, 0) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestGetRecord);
    }
    if (request(DeviceRequestOpen, nullptr, deviceParameter, 0) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestOpen);
        // The status is still EngineStatusInitialised at this point and is copied back with the
        // record, so EngineOpen can be tried again.
        ReturnToStaticInstance(instance);
        return 0;
    }
    if (request(DeviceRequestStandardFunctions, instance->standardFunctions, nullptr, kStandardFunctionCount) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestStandardFunctions);
    }
    // From here EngineIsOpen is true, which the plugin constructors rely on when they reach their
    // blocks through EnginePluginData.
    ++openEngines;
    instance->status = EngineStatusOpen;
    return 1;
}

std::int32_t EngineStart() {
    if (!EngineIsOpen() || engineInstance->status != EngineStatusOpen) {
        return 0;
    }
    if (EngineDeviceRequest(DeviceRequestStart, nullptr, nullptr, 0) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestStart);
        return 0;
    }
    // The device is already running when the constructors run. If they fail it is stopped again
    // and the status stays EngineStatusOpen, which allows another start.
    if (PluginRegistryInitObject(&engineRegistry, engineInstance) == nullptr) {
        if (EngineDeviceRequest(DeviceRequestStop, nullptr, nullptr, 0) == 0) {
            RaiseCoreError(ErrorDeviceRequest, DeviceRequestStop);
        }
        return 0;
    }
    ImageSetGamma(engineInstance->device.gammaCorrection);
    EngineDeviceRequest(DeviceRequestAfterStart, nullptr, nullptr, 0);
    engineInstance->status = EngineStatusStarted;
    return 1;
}

void EngineStop() {
    if (!EngineIsOpen() || engineInstance->status != EngineStatusStarted) {
        return;
    }
    EngineDeviceRequest(DeviceRequestBeforeStop, nullptr, nullptr, 0);
    // Destructors run before the device stops. The resource arena's, for one, still calls the
    // notification of each remaining entry.
    PluginRegistryDeinitObject(&engineRegistry, engineInstance);
    if (EngineDeviceRequest(DeviceRequestStop, nullptr, nullptr, 0) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestStop);
        return;
    }
    engineInstance->status = EngineStatusOpen;
}

std::int32_t EngineClose() {
    if (!EngineIsOpen()) {
        return 0;
    }
    if (EngineDeviceRequest(DeviceRequestClose, nullptr, nullptr, 0) == 0) {
        RaiseCoreError(ErrorDeviceRequest, DeviceRequestClose);
        return 0;
    }
    ReturnToStaticInstance(engineInstance);
    // The copy brought the closing instance's status along, so it is replaced afterwards, through
    // `engineInstance`, which now means the static record.
    engineInstance->status = EngineStatusInitialised;
    --openEngines;
    return 1;
}

std::int32_t EngineTerm() {
    if (openEngines > 0) {
        return 0;
    }
    PluginRegistryCloseEntries();
    // Null when EngineInit was never called. EngineStatusNone is what lets a later EngineInit
    // proceed.
    if (engineInstance != nullptr) {
        engineInstance->status = EngineStatusNone;
    }
    return 1;
}

std::int32_t EngineGetVersion() {
    return kEngineVersion;
}

bool EngineIsOpen() {
    // Stays false during EngineOpen, where the instance is already current but not yet counted.
    return openEngines > 0 && engineInstance != &staticInstance;
}

void* EnginePluginData(std::int32_t offset) {
    // The sign test catches the -1 that a module keeps until it is registered.
    if (offset < 0 || !EngineIsOpen() || !PluginRegistryHoldsOffset(&engineRegistry, offset)) {
        return nullptr;
    }
    return reinterpret_cast<std::byte*>(engineInstance) + offset;
}

std::int32_t EngineRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor) {
    // The result is the byte offset to hand to EnginePluginData; ResourceArenaModuleAttach takes a
    // negative one as failure.
    return PluginRegistryAddPlugin(&engineRegistry, size, pluginId, constructor, destructor, nullptr);
}

std::int32_t EngineGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&engineRegistry, pluginId);
}

const PluginRegistry* EngineRegistry() {
    return &engineRegistry;
}

} // namespace engine
