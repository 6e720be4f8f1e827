#pragma once

#include "engine/world/toolkits/keyframe/Sequence.h"

#include <cstdint>

namespace engine {

// The records the plugin takes from its free lists while the engine is open.
enum KeyframeRecord : std::int32_t {
    KeyframeRecordLink,
    KeyframeRecordFrameSet,
    KeyframeRecordPlayer,
    KeyframeRecordFrameAnimation,
    KeyframeRecordClumpAnimation,
    KeyframeRecordSequence,
    KeyframeRecordAnimationSet,
    KeyframeRecordSetEntry,
    KeyframeRecordNameLink,
    KeyframeRecordKinds,
};

// A name in a list of names, as the gathering of a clump's names keeps them.
struct NameLink {
    const char* name;
    NameLink* next;
};

// The engine plugin's open and close: the first open makes the free lists, the last close frees them.
void* KeyframeModuleOpen(void* instance, std::int32_t offset, std::int32_t size);
void* KeyframeModuleClose(void* instance, std::int32_t offset, std::int32_t size);

// Null (ErrorOutOfMemory) when the engine is not open or memory runs out.
void* KeyframeTake(KeyframeRecord record);
void KeyframeGive(KeyframeRecord record, void* entry);

// Raises one of the plugin's own errors.
void KeyframeRaise(std::int32_t code);

// A copy of the text in memory of its own; null when memory runs out.
char* KeyframeCopyName(const char* name);
// A null name equals only another null name.
bool KeyframeNamesEqual(const char* a, const char* b);

} // namespace engine
