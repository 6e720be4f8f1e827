#pragma once

#include "engine/world/toolkits/keyframe/Sequence.h"

#include <cstdint>

namespace engine {

struct Stream;

struct SequenceLink {
    Sequence* sequence;
    SequenceLink* next;
};

// A frame's sequences by type, newest first.
struct FrameSequenceSet {
    std::int32_t numTranslations;
    SequenceLink* translations;
    std::int32_t numRotations;
    SequenceLink* rotations;
};

constexpr std::int32_t kNoAnimationTag = -1;

// What the plugin keeps on every frame.
struct FrameSequenceData {
    FrameSequenceSet* set; // null while the frame has no sequences
    std::int32_t priority; // of the clump animation that last drove the frame in this step
    std::int32_t tag;
};

// Null before the plugin is attached.
FrameSequenceData* FrameSequencesOf(const EngineFrame* frame);

// The frame block's callbacks and its stream sub-chunk.
void* FrameSequencesConstruct(void* frame, std::int32_t offset, std::int32_t size);
void* FrameSequencesDestruct(void* frame, std::int32_t offset, std::int32_t size);
void* FrameSequencesCopy(void* destination, const void* source, std::int32_t offset, std::int32_t size);
void FrameSequencesSetOffset(std::int32_t offset);
Stream* FrameSequencesStreamRead(Stream* stream, std::uint32_t length, void* frame, std::int32_t offset,
                                 std::int32_t size);
Stream* FrameSequencesStreamWrite(Stream* stream, std::uint32_t length, const void* frame, std::int32_t offset,
                                  std::int32_t size);
std::int32_t FrameSequencesStreamGetSize(const void* frame, std::int32_t offset, std::int32_t size);

// Puts the sequence in front of its type's list on the frame, whatever the frame holds of its name; null for a
// sequence of another type or when memory runs out.
EngineFrame* FrameInsertSequence(EngineFrame* frame, Sequence* sequence);

// The first sequence of the name in the list; null when none has it.
Sequence* SequenceListFind(const SequenceLink* list, const char* name);

} // namespace engine
