/*
 * Keeps a growable array of material pointers in which each filled entry owns a reference.
 * Appending and copying take references, and MaterialListDeinitialize gives them back and frees
 * the array. A list has to be initialized before its first use, because growth and teardown both
 * rely on its pointer and counts.
 */
#include "engine/world/material/MaterialList.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/world/material/Material.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kListGrowth = 20;

} // namespace

MaterialList* MaterialListInitialize(MaterialList* list) {
    *list = {nullptr, 0, 0};
    return list;
}

// Leaves the list empty but usable, so it can be filled again without another
// MaterialListInitialize.
MaterialList* MaterialListDeinitialize(MaterialList* list) {
    for (std::int32_t i = 0; i < list->count; ++i) {
        if (list->materials[i] != nullptr) {
            MaterialDestroy(list->materials[i]);
            list->materials[i] = nullptr;
        }
    }
    engineInstance->memoryFuncs.MemFree(list->materials);
    *list = {nullptr, 0, 0};
    return list;
}

MaterialList* MaterialListCopy(MaterialList* destination, const MaterialList* source) {
    *destination = {nullptr, source->count, source->capacity};
    if (source->materials == nullptr) {
        return destination;
    }
    // The block is sized by capacity, not count, so the copy keeps the source's spare room; the
    // memset leaves those spare slots null.
    const std::size_t bytes = sizeof(Material*) * static_cast<std::size_t>(source->capacity);
    auto** materials = static_cast<Material**>(WorldAlloc(bytes));
    if (materials == nullptr) {
        *destination = {nullptr, 0, 0};
        return nullptr;
    }
    std::memset(static_cast<void*>(materials), 0, bytes);
    for (std::int32_t i = 0; i < source->count; ++i) {
        materials[i] = source->materials[i];
        if (materials[i] != nullptr) {
            MaterialAddRef(materials[i]);
        }
    }
    destination->materials = materials;
    return destination;
}

Material* MaterialListGetMaterial(const MaterialList* list, std::int32_t index) {
    return list->materials[index];
}

// Grows only: a size at or below the capacity changes nothing. Slots from count up to the new
// capacity are not cleared, so count alone tells which entries are valid. On failure the list's
// fields stay as they were.
MaterialList* MaterialListSetSize(MaterialList* list, std::int32_t size) {
    if (list->capacity >= size) {
        return list;
    }
    auto** materials =
        static_cast<Material**>(WorldRealloc(list->materials, sizeof(Material*) * static_cast<std::size_t>(size)));
    if (materials == nullptr) {
        return nullptr;
    }
    list->materials = materials;
    list->capacity = size;
    return list;
}

std::int32_t MaterialListAppendMaterial(MaterialList* list, Material* material) {
    // A full list of 20 grows to 40. Failure returns before a reference is taken, so the caller
    // has nothing to undo.
    if (list->count >= list->capacity && MaterialListSetSize(list, list->capacity + kListGrowth) == nullptr) {
        return -1;
    }
    // The list adds its own reference and the caller keeps its own. The material must not be null,
    // since its count is raised here.
    list->materials[list->count] = MaterialAddRef(material);
    return list->count++;
}

std::int32_t MaterialListFindMaterial(const MaterialList* list, const Material* material) {
    for (std::int32_t i = list->count - 1; i >= 0; --i) {
        if (list->materials[i] == material) {
            return i;
        }
    }
    return -1;
}

} // namespace engine
