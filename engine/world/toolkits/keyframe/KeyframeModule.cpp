// The plugin's free lists. The links' list lives in the plugin's engine block, the others in the module; all are
// made at the first open and go at the last close.

#include "engine/world/toolkits/keyframe/KeyframeModule.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/toolkits/keyframe/AnimationSet.h"
#include "engine/world/toolkits/keyframe/ClumpAnimation.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kEntriesPerBlock = 50;

// Indexed by KeyframeRecord, so the sizes must stand in the order of its enumerators. A kind added
// there without a size here would get size 0.
constexpr std::array<std::int32_t, KeyframeRecordKinds> kRecordSizes = {
    sizeof(SequenceLink),   sizeof(FrameSequenceSet), sizeof(SequencePlayer),       sizeof(FrameAnimation),
    sizeof(ClumpAnimation), sizeof(Sequence),         sizeof(KeyframeAnimationSet), sizeof(KeyframeAnimationSetEntry),
    sizeof(NameLink),
};

std::array<FreeList*, KeyframeRecordKinds> lists{};
// Opens not yet matched by a close. With two opens, the first close takes it to 1 and keeps the
// lists, and the second takes it to 0 and destroys them.
std::int32_t openCount = 0;
std::int32_t engineOffset = -1;

FreeList*& LinkListOfEngine() {
    return *static_cast<FreeList**>(EnginePluginData(engineOffset));
}

void DestroyLists() {
    for (FreeList*& list : lists) {
        if (list != nullptr) {
            FreeListDestroy(list);
            // Cleared so that KeyframeTake fails and KeyframeGive does nothing once the lists are
            // gone. The null test above lets this also tidy up after an open that made only some
            // of them.
            list = nullptr;
        }
    }
}

FreeList* ListOf(KeyframeRecord record) {
    if (record == KeyframeRecordLink) {
        // The block's address is tested first because LinkListOfEngine dereferences it.
        return EnginePluginData(engineOffset) != nullptr ? LinkListOfEngine() : nullptr;
    }
    return lists[record];
}

} // namespace

void* KeyframeModuleOpen(void* instance, std::int32_t offset, std::int32_t) {
    engineOffset = offset;
    if (openCount == 0) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            lists[i] = FreeListCreate(kRecordSizes[i], kEntriesPerBlock, alignof(std::max_align_t));
            if (lists[i] == nullptr) {
                DestroyLists();
                return nullptr;
            }
        }
    }
    // Done on every open, not only the first, because ListOf reads the links' list from the engine
    // block and never from the array. The offset must be stored before this.
    LinkListOfEngine() = lists[KeyframeRecordLink];
    ++openCount;
    return instance;
}

void* KeyframeModuleClose(void* instance, std::int32_t, std::int32_t) {
    // The test for a positive count keeps a close without an open from driving it below 0.
    if (openCount > 0 && --openCount == 0) {
        DestroyLists();
    }
    return instance;
}

void* KeyframeTake(KeyframeRecord record) {
    FreeList* list = ListOf(record);
    void* entry = list != nullptr ? FreeListAlloc(list) : nullptr;
    if (entry == nullptr) {
        // The size of the record that could not be had goes into the error as its argument.
        KeyframeRaise(ErrorMakeCode(ErrorOutOfMemory, kRecordSizes[record]));
    }
    return entry;
}

void KeyframeGive(KeyframeRecord record, void* entry) {
    FreeList* list = ListOf(record);
    if (entry != nullptr && list != nullptr) {
        FreeListFree(list, entry);
    }
}

void KeyframeRaise(std::int32_t code) {
    ErrorSet({static_cast<std::int32_t>(kKeyframeAnimationPluginId), code});
}

char* KeyframeCopyName(const char* name) {
    // The extra byte is for the terminator, so "walk" takes 5. The name must not be null;
    // SequenceCreate rejects that before calling.
    const std::size_t size = engineInstance->stringFuncs.StrLength(name) + 1;
    auto* copy = static_cast<char*>(EngineMalloc(size));
    if (copy != nullptr) {
        engineInstance->stringFuncs.StrCopy(copy, size, name);
    }
    return copy;
}

bool KeyframeNamesEqual(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return engineInstance->stringFuncs.StrCompare(a, b) == 0;
}

} // namespace engine
