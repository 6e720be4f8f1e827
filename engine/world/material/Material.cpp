/*
 * Creates, shares, clones and frees materials, whose records come from a free list that each
 * engine instance keeps in its plugin block. A record starts with one reference; MaterialAddRef
 * and MaterialDestroy move the count, and the last drop tears down the plugin data, then the
 * texture reference, then the record. MaterialModuleAttach supplies the offset by which Module
 * finds the list, so it must have run, and Open succeeded, before materials are made.
 */
#include "engine/world/material/Material.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kMaterialsPerBlock = 20;
// Matched against the pixel format bits alone; a raster in another format counts as opaque.
constexpr std::uint32_t kAlphaFormats[] = {RasterFormat1555, RasterFormat4444, RasterFormat8888};

struct MaterialModule {
    FreeList* materials;
    std::int32_t opens;
};

PluginRegistry materialRegistry = MakePluginRegistry(sizeof(Material));
std::int32_t moduleOffset = -1;
// Copied into a material when it is created, so a change reaches only materials made afterwards.
SurfaceProperties defaultSurface = kUnitSurfaceProperties;

MaterialModule* Module() {
    return static_cast<MaterialModule*>(EnginePluginData(moduleOffset));
}

void* Open(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<MaterialModule*>(static_cast<std::byte*>(instance) + offset);
    // The entry size is fixed here. Plugins that extend the record must be registered before the
    // engine opens, or their blocks would lie beyond the entry.
    module->materials = FreeListCreate(materialRegistry.objectSize, kMaterialsPerBlock, alignof(Material));
    if (module->materials == nullptr) {
        return nullptr;
    }
    ++module->opens;
    return instance;
}

void* Close(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<MaterialModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->materials != nullptr) {
        FreeListDestroy(module->materials);
        module->materials = nullptr;
    }
    --module->opens;
    return instance;
}

// The storage comes back unfilled, so callers set every field before plugin code sees the record.
Material* NewRecord() {
    MaterialModule* module = Module();
    if (module == nullptr || module->materials == nullptr) {
        return nullptr;
    }
    return static_cast<Material*>(engineInstance->freeListAlloc(module->materials));
}

} // namespace

Material* MaterialCreate() {
    Material* material = NewRecord();
    if (material == nullptr) {
        return nullptr;
    }
    *material = {nullptr, kMaterialWhite, nullptr, defaultSurface, 1};
    // On failure the record goes straight back to the free list; MaterialDestroy would also run
    // the plugin teardown on a record whose plugin setup did not complete.
    if (PluginRegistryInitObject(&materialRegistry, material) == nullptr) {
        engineInstance->freeListFree(Module()->materials, material);
        return nullptr;
    }
    return material;
}

std::int32_t MaterialDestroy(Material* material) {
    // With two owners the count goes from 2 to 1 and the material stays; with one it reaches 0 and
    // the teardown below runs.
    if (--material->refCount > 0) {
        return 1;
    }
    // Plugins are torn down first, while the texture and the other fields are still there to read.
    PluginRegistryDeinitObject(&materialRegistry, material);
    if (material->texture != nullptr) {
        TextureDestroy(material->texture);
    }
    engineInstance->freeListFree(Module()->materials, material);
    return 1;
}

Material* MaterialAddRef(Material* material) {
    ++material->refCount;
    return material;
}

Material* MaterialClone(Material* material) {
    Material* copy = NewRecord();
    if (copy == nullptr) {
        return nullptr;
    }
    *copy = {material->texture, material->color, material->pipeline, material->surface, 1};
    // The clone shares the texture rather than copying it, so it needs a reference of its own.
    if (copy->texture != nullptr) {
        ++copy->texture->refCount;
    }
    if (PluginRegistryCopyObject(&materialRegistry, copy, material) == nullptr) {
        if (copy->texture != nullptr) {
            TextureDestroy(copy->texture);
        }
        engineInstance->freeListFree(Module()->materials, copy);
        return nullptr;
    }
    return copy;
}

Material* MaterialSetTexture(Material* material, EngineTexture* texture) {
    // The new reference is taken before the old one is dropped. Setting the texture a material
    // already has then moves its count 1, 2, 1 instead of through 0, which would free it.
    if (texture != nullptr) {
        ++texture->refCount;
    }
    if (material->texture != nullptr) {
        TextureDestroy(material->texture);
    }
    material->texture = texture;
    return material;
}

void MaterialSetDefaultSurfaceProperties(const SurfaceProperties* properties) {
    defaultSurface = properties != nullptr ? *properties : kUnitSurfaceProperties;
}

const SurfaceProperties& MaterialGetDefaultSurfaceProperties() {
    return defaultSurface;
}

bool MaterialIsTranslucent(const Material* material) {
    if (material->color.alpha != 255) {
        return true;
    }
    const Raster* raster = material->texture != nullptr ? material->texture->raster : nullptr;
    if (raster == nullptr) {
        return false;
    }
    // The format word carries other bits too, so the mask has to come before an exact comparison.
    const auto format = static_cast<std::uint32_t>(RasterFormatWord(raster) & RasterFormatPixelMask);
    for (std::uint32_t alphaFormat : kAlphaFormats) {
        if (format == alphaFormat) {
            return true;
        }
    }
    return false;
}

PluginRegistry* MaterialRegistry() {
    return &materialRegistry;
}

bool MaterialModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(MaterialModule), WorldModuleMaterials, Open, Close);
    return moduleOffset >= 0;
}

} // namespace engine
