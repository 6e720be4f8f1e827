/*
 * Creates, changes and destroys lights, whose memory comes from a free list in the light module's
 * block of the engine instance. LightModuleAttach registers Open and Close, and LightCreate gives
 * null until Open has made the list. Plugins extend each light through lightRegistry, which runs
 * their constructors in LightCreate and their destructors in LightDestroy.
 */
#include "engine/world/lights/Light.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cmath>

namespace engine {
namespace {

constexpr std::int32_t kLightsPerBlock = 20;
constexpr std::uint8_t kNewLightFlags = LightLightsAtomics | LightLightsWorld;
constexpr LightColor kNewLightColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kNewConeValue = 1.0f;

struct LightModule {
    FreeList* lights;
};

PluginRegistry lightRegistry = MakePluginRegistry(sizeof(Light));
std::int32_t moduleOffset = -1;

LightModule* Module() {
    return static_cast<LightModule*>(EnginePluginData(moduleOffset));
}

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<LightModule*>(static_cast<std::byte*>(instance) + offset);
    // The entry size is read from the registry once, here, so plugins that enlarge a light have to
    // be registered before the module opens.
    module->lights = FreeListCreate(lightRegistry.objectSize, kLightsPerBlock, alignof(Light));
    return module->lights != nullptr ? instance : nullptr;
}

// Whatever the program left behind goes with the module.
void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<LightModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->lights != nullptr) {
        // LightDestroy hands each light back through Module()->lights, so that pointer has to stay
        // set until the walk is over.
        FreeListForAllUsed(
            module->lights, [](void* light, void*) { LightDestroy(static_cast<Light*>(light)); }, nullptr);
        FreeListDestroy(module->lights);
        module->lights = nullptr;
    }
    return instance;
}

} // namespace

FramedObject* LightDefaultSync(FramedObject* object) {
    return object;
}

Light* LightCreate(std::uint8_t type) {
    LightModule* module = Module();
    if (module == nullptr || module->lights == nullptr) {
        return nullptr;
    }
    auto* light = static_cast<Light*>(engineInstance->freeListAlloc(module->lights));
    if (light == nullptr) {
        return nullptr;
    }
    *light = {};
    light->object.type = FramedObjectLight;
    light->object.subType = type;
    light->object.flags = kNewLightFlags;
    light->object.privateFlags = LightGrey;
    light->object.sync = LightDefaultSync;
    light->color = kNewLightColor;
    light->coneValue = kNewConeValue;
    LinkInitList(light->ties);
    LinkInitList(light->inWorld);
    // One behind the current light frame, so that a new light does not look already enumerated in
    // it. The cast wraps: a counter of 0 gives 65535.
    light->frameMark = static_cast<std::uint16_t>(engineInstance->lightFrameCounter - 1);
    if (PluginRegistryInitObject(&lightRegistry, light) == nullptr) {
        engineInstance->freeListFree(module->lights, light);
        return nullptr;
    }
    return light;
}

std::int32_t LightDestroy(Light* light) {
    // The plugins go first, while the record and its frame link are still intact; the memory is
    // given back last.
    PluginRegistryDeinitObject(&lightRegistry, light);
    if (light->object.parent != nullptr) {
        ObjectRemoveFromFrame(&light->object);
    }
    engineInstance->freeListFree(Module()->lights, light);
    return 1;
}

Light* LightSetFrame(Light* light, EngineFrame* frame) {
    ObjectSetFrame(&light->object, frame);
    return light;
}

Light* LightSetRadius(Light* light, float radius) {
    light->radius = radius;
    if (light->object.parent != nullptr) {
        FrameMarkDirty(light->object.parent);
    }
    return light;
}

// The comparison is exact and ignores alpha. Writing the colour directly would leave LightGrey out
// of step with it.
Light* LightSetColor(Light* light, const LightColor* color) {
    light->color = *color;
    if (color->red == color->green && color->red == color->blue) {
        light->object.privateFlags |= LightGrey;
    } else {
        light->object.privateFlags &= static_cast<std::uint8_t>(~LightGrey);
    }
    return light;
}

// An angle of pi/3 is stored as -0.5, and LightGetConeAngle gets it back as acos(0.5). Angles
// outside 0 to pi do not come back as given: -pi/3 returns as pi/3.
Light* LightSetConeAngle(Light* light, float radians) {
    light->coneValue = -std::cos(radians);
    return light;
}

float LightGetConeAngle(const Light* light) {
    return static_cast<float>(std::acos(-static_cast<double>(light->coneValue)));
}

PluginRegistry* LightRegistry() {
    return &lightRegistry;
}

bool LightModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(LightModule), WorldModuleLights, Open, Close);
    return moduleOffset >= 0;
}

} // namespace engine
