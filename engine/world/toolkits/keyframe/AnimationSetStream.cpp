// The animation set chunk (0x17): the entry count, then per entry its name as a string chunk, its sequence count,
// the tags and the sequences. The reader trusts no count beyond the bytes the chunk holds.

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/core/stream/StringStream.h"
#include "engine/world/toolkits/keyframe/AnimationSet.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"
#include "engine/world/toolkits/keyframe/SequenceStream.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::uint32_t kWordBytes = 4;

// The chunk's bytes not read yet.
struct Budget {
    Stream* stream;
    std::uint64_t start;
    std::uint32_t length;

    std::uint32_t Left() const {
        const std::uint64_t passed = stream->bytesPassed - start;
        return passed >= length ? 0 : length - static_cast<std::uint32_t>(passed);
    }
    bool Overrun() const { return stream->bytesPassed - start > length; }
};

bool ReadWord(Budget& budget, std::int32_t& value) {
    return budget.Left() >= kWordBytes && StreamReadInt32s(budget.stream, &value, kWordBytes) != nullptr;
}

// The entry's name, tags and sequences; false when any of them cannot be read.
bool ReadEntry(Budget& budget, KeyframeAnimationSet* set) {
    char* name = StringStreamRead(nullptr, 0, budget.stream);
    if (name == nullptr || budget.Overrun()) {
        StringStreamFree(name);
        return false;
    }
    std::int32_t count = 0;
    KeyframeAnimationSetEntry* entry = nullptr;
    if (ReadWord(budget, count) && count >= 0 && static_cast<std::uint32_t>(count) <= budget.Left() / kWordBytes) {
        entry = KeyframeAnimationSetEntryCreate(count);
    }
    char* copiedName = entry != nullptr ? KeyframeCopyName(name) : nullptr;
    StringStreamFree(name);
    if (entry == nullptr) {
        return false;
    }
    entry->name = copiedName;
    entry->next = set->entries;
    set->entries = entry;
    if (copiedName == nullptr ||
        (count > 0 &&
         StreamReadInt32s(budget.stream, entry->tags, static_cast<std::uint32_t>(count) * kWordBytes) == nullptr)) {
        return false;
    }
    std::uint32_t left = budget.Left();
    for (std::int32_t i = 0; i < count; ++i) {
        if ((entry->sequences[i] = SequenceStreamRead(budget.stream, left)) == nullptr) {
            return false;
        }
    }
    return true;
}

std::int32_t EntryBytes(const KeyframeAnimationSetEntry* entry) {
    std::int32_t bytes = static_cast<std::int32_t>(kChunkHeaderSize) + StringStreamGetSize(entry->name) +
                         static_cast<std::int32_t>(kWordBytes) * (1 + entry->numSequences);
    for (std::int32_t i = 0; i < entry->numSequences; ++i) {
        bytes += SequenceStreamGetSize(entry->sequences[i]);
    }
    return bytes;
}

bool WriteEntry(const KeyframeAnimationSetEntry* entry, Stream* stream) {
    if (StringStreamWrite(entry->name, stream) == nullptr ||
        StreamWriteInt32s(stream, &entry->numSequences, kWordBytes) == nullptr ||
        (entry->numSequences > 0 &&
         StreamWriteInt32s(stream, entry->tags, static_cast<std::uint32_t>(entry->numSequences) * kWordBytes) ==
             nullptr)) {
        return false;
    }
    for (std::int32_t i = 0; i < entry->numSequences; ++i) {
        if (!SequenceStreamWrite(entry->sequences[i], stream)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int32_t KeyframeAnimationSetStreamGetSize(const KeyframeAnimationSet* set) {
    std::int32_t bytes = static_cast<std::int32_t>(kWordBytes);
    for (const KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr; entry = entry->next) {
        bytes += EntryBytes(entry);
    }
    return bytes;
}

const KeyframeAnimationSet* KeyframeAnimationStreamWrite(const KeyframeAnimationSet* set, Stream* stream) {
    if (StreamWriteChunkHeader(stream, ChunkTypeKeyframeAnimationSet,
                               static_cast<std::uint32_t>(KeyframeAnimationSetStreamGetSize(set)), kLibraryVersion,
                               kLibraryBuild) == nullptr ||
        StreamWriteInt32s(stream, &set->numEntries, kWordBytes) == nullptr) {
        return nullptr;
    }
    for (const KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr; entry = entry->next) {
        if (!WriteEntry(entry, stream)) {
            return nullptr;
        }
    }
    return set;
}

KeyframeAnimationSet* KeyframeAnimationStreamRead(Stream* stream, std::uint32_t length) {
    KeyframeAnimationSet* set = KeyframeAnimationSetCreate();
    if (set == nullptr) {
        return nullptr;
    }
    // A chunk never holds more than its stream does: counts checked against a claimed length alone could still
    // ask for gigabytes.
    const auto held = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, StreamBytesLeft(stream)));
    Budget budget{stream, stream->bytesPassed, held};
    std::int32_t count = 0;
    bool read = ReadWord(budget, count) && count >= 0;
    // Entries go in front as they are read, so the set lists them in the opposite order.
    for (std::int32_t i = 0; read && i < count; ++i) {
        read = ReadEntry(budget, set);
    }
    if (!read) {
        KeyframeAnimationSetDestroy(set);
        return nullptr;
    }
    set->numEntries = count;
    return set;
}

} // namespace engine
