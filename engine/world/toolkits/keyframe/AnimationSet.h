#pragma once

#include "engine/world/toolkits/keyframe/Sequence.h"

#include <cstdint>

namespace engine {

struct Clump;
struct Stream;

constexpr std::uint32_t ChunkTypeKeyframeAnimationSet = 0x17;

// The sequences of one animation, each with the tag of the frame it animates.
struct KeyframeAnimationSetEntry {
    char* name; // owned; null for none
    std::int32_t numSequences;
    std::int32_t* tags;
    Sequence** sequences; // each holds one reference
    KeyframeAnimationSetEntry* next;
};

// Keyframe animations kept apart from any model, to be applied to models whose frames carry the same tags.
struct KeyframeAnimationSet {
    std::int32_t numEntries;
    KeyframeAnimationSetEntry* entries; // newest first
};

KeyframeAnimationSet* KeyframeAnimationSetCreate();
std::int32_t KeyframeAnimationSetDestroy(KeyframeAnimationSet* set);
// An entry of no name for n sequences, not in any set; its arrays are zero.
KeyframeAnimationSetEntry* KeyframeAnimationSetEntryCreate(std::int32_t numSequences);
// Gathers the clump's sequences of the name into a new entry; null when the set has the name or no frame carries it.
KeyframeAnimationSet* KeyframeAnimationSetAddClumpAnimation(KeyframeAnimationSet* set, Clump* clump, const char* name);
KeyframeAnimationSet* KeyframeAnimationSetAddClumpAnimations(KeyframeAnimationSet* set, Clump* clump);
// Puts each entry's sequences on the frames with their tags and makes the clump animation of the name; null when no
// entry has the name.
KeyframeAnimationSet* KeyframeAnimationSetApplyAnimation(KeyframeAnimationSet* set, Clump* clump, const char* name);
KeyframeAnimationSet* KeyframeAnimationSetApplyAnimations(KeyframeAnimationSet* set, Clump* clump);
// Names the destination has already are passed over.
KeyframeAnimationSet* KeyframeAnimationSetCopyAnimation(KeyframeAnimationSet* destination,
                                                        const KeyframeAnimationSet* source, const char* name);
KeyframeAnimationSet* KeyframeAnimationSetCopyAnimations(KeyframeAnimationSet* destination,
                                                         const KeyframeAnimationSet* source);
std::int32_t KeyframeAnimationSetHasAnimation(const KeyframeAnimationSet* set, const char* name);

// The chunk (0x17): the entry count, then per entry its name as a string chunk, the count, the tags and the
// sequences.
std::int32_t KeyframeAnimationSetStreamGetSize(const KeyframeAnimationSet* set);
const KeyframeAnimationSet* KeyframeAnimationStreamWrite(const KeyframeAnimationSet* set, Stream* stream);
// Reads the contents of a chunk of `length` bytes; null, with nothing left made, when it is broken.
KeyframeAnimationSet* KeyframeAnimationStreamRead(Stream* stream, std::uint32_t length);

} // namespace engine
