/*
 * Stores a material list so that a material used by several entries is written once and is shared
 * again after reading. The struct comes first, with the count and one word per entry, and the
 * chunks of the first occurrences follow in entry order. Reading needs the same order, since a
 * word may only point back to an entry that is already in the list. EntryWord decides both the
 * size and the written data, which keeps the two in step.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/material/Material.h"
#include "engine/world/material/MaterialList.h"
#include "engine/world/plugin/ChunkWrite.h"
#include "engine/world/plugin/StructReader.h"
#include "engine/world/plugin/WorldPluginIds.h"

#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kCountSize = sizeof(std::int32_t);
constexpr std::int32_t kFirstOccurrence = -1;

// Each entry's word: -1 where its material first occurs, else the nearest earlier entry holding it.
std::int32_t EntryWord(const MaterialList* list, std::int32_t entry) {
    // Searching backwards finds the nearest match: for materials A, B, A, A the words are -1, -1,
    // 0, 2. The search makes the cost grow with the square of the entry count.
    for (std::int32_t earlier = entry - 1; earlier >= 0; --earlier) {
        if (list->materials[earlier] == list->materials[entry]) {
            return earlier;
        }
    }
    return kFirstOccurrence;
}

// Drops the references of the entries read so far and frees the array, so the caller gets back an
// empty list.
MaterialList* Fail(MaterialList* list) {
    MaterialListDeinitialize(list);
    return nullptr;
}

} // namespace

MaterialList* MaterialListStreamRead(Stream* stream, MaterialList* list) {
    std::uint32_t length = 0;
    if (!FindWorldChunk(stream, ChunkTypeStruct, &length)) {
        return nullptr;
    }
    StructReader reader(stream, length);
    std::int32_t count = 0;
    if (!reader.Int32(count)) {
        return nullptr;
    }
    // The count is checked against what the struct can hold before it sizes an allocation, so a
    // corrupt count cannot ask for huge memory.
    if (count < 0 || !reader.Holds(static_cast<std::uint32_t>(count), sizeof(std::int32_t))) {
        RaiseWorldError(ErrorInvalidFormat);
        return nullptr;
    }
    if (count == 0) {
        return reader.SkipRest() ? list : nullptr;
    }
    std::vector<std::int32_t> words(static_cast<std::size_t>(count));
    // Reserving all entries at once means the appends below need no further growth. The words are
    // read in full here because the material chunks start only after the struct.
    if (MaterialListSetSize(list, count) == nullptr ||
        !reader.Int32s(words.data(), static_cast<std::uint32_t>(count)) || !reader.SkipRest()) {
        return Fail(list);
    }
    for (std::int32_t entry = 0; entry < count; ++entry) {
        const std::int32_t word = words[static_cast<std::size_t>(entry)];
        Material* material = nullptr;
        // Any negative word, not just -1, announces a new material chunk.
        if (word < 0) {
            if (!FindWorldChunk(stream, ChunkTypeMaterial, nullptr) ||
                (material = MaterialStreamRead(stream)) == nullptr) {
                return Fail(list);
            }
        } else if (word < list->count) {
            material = MaterialAddRef(list->materials[word]);
        } else {
            // Only an entry already read can be named again.
            RaiseWorldError(ErrorInvalidFormat);
            return Fail(list);
        }
        const std::int32_t appended = MaterialListAppendMaterial(list, material);
        // Both branches above leave this function holding one reference and the append took
        // another, so this one is dropped. If the append failed, the drop also keeps the material
        // from leaking.
        MaterialDestroy(material);
        if (appended < 0) {
            return Fail(list);
        }
    }
    return list;
}

std::int32_t MaterialListStreamGetSize(const MaterialList* list) {
    // Covers the struct's header, the count and the words, but not the list chunk's own header.
    // Three entries give 4 * (1 + 3) = 16 bytes of struct data.
    std::int32_t size = kChunkHeaderSize + kCountSize * (1 + static_cast<std::uint32_t>(list->count));
    for (std::int32_t entry = 0; entry < list->count; ++entry) {
        if (EntryWord(list, entry) == kFirstOccurrence) {
            size += kChunkHeaderSize + MaterialStreamGetSize(list->materials[entry]);
        }
    }
    return size;
}

const MaterialList* MaterialListStreamWrite(const MaterialList* list, Stream* stream) {
    if (!WriteChunkHeader(stream, ChunkTypeMaterialList, static_cast<std::uint32_t>(MaterialListStreamGetSize(list))) ||
        !WriteChunkHeader(stream, ChunkTypeStruct, kCountSize * (1 + static_cast<std::uint32_t>(list->count))) ||
        !WriteInt32(stream, list->count)) {
        return nullptr;
    }
    for (std::int32_t entry = 0; entry < list->count; ++entry) {
        if (!WriteInt32(stream, EntryWord(list, entry))) {
            return nullptr;
        }
    }
    // A second pass, because every word has to be in the stream before the first material chunk.
    for (std::int32_t entry = 0; entry < list->count; ++entry) {
        if (EntryWord(list, entry) == kFirstOccurrence &&
            MaterialStreamWrite(list->materials[entry], stream) == nullptr) {
            return nullptr;
        }
    }
    return list;
}

} // namespace engine
