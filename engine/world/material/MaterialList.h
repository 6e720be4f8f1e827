#pragma once

#include <cstdint>

namespace engine {

struct Material;
struct Stream;

// The materials of a geometry or a world, which their triangles index. Every entry holds one reference (a
// material listed twice holds two).
struct MaterialList {
    Material** materials;
    std::int32_t count;
    std::int32_t capacity;
};

MaterialList* MaterialListInitialize(MaterialList* list);
MaterialList* MaterialListDeinitialize(MaterialList* list);
MaterialList* MaterialListCopy(MaterialList* destination, const MaterialList* source);
// No check of the index.
Material* MaterialListGetMaterial(const MaterialList* list, std::int32_t index);
MaterialList* MaterialListSetSize(MaterialList* list, std::int32_t size);
// The new entry's index, or -1.
std::int32_t MaterialListAppendMaterial(MaterialList* list, Material* material);
// The highest index holding the material, or -1.
std::int32_t MaterialListFindMaterial(const MaterialList* list, const Material* material);

// The material list chunk (0x8): a struct of the count and one word per entry (-1 for a material's first
// entry, whose material chunk follows, else the index of the nearest earlier entry holding it).
constexpr std::uint32_t ChunkTypeMaterialList = 0x8;

// The list must be empty. Null, with the list empty again, when the chunk is broken.
MaterialList* MaterialListStreamRead(Stream* stream, MaterialList* list);
const MaterialList* MaterialListStreamWrite(const MaterialList* list, Stream* stream);
std::int32_t MaterialListStreamGetSize(const MaterialList* list);

} // namespace engine
