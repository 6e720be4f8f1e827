// The frame's sub-chunk: its tag, whether it has sequences, then the priority, the two counts and the
// translation and rotation sequences. Each sequence read is filed by its own type, whatever group it came in.

#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"
#include "engine/world/toolkits/keyframe/SequenceStream.h"

#include <cstddef>

namespace engine {
namespace {

// Tag and the has-sequences flag.
constexpr std::int32_t kHeadBytes = 8;
// Priority and the two counts.
constexpr std::int32_t kSetHeadBytes = 12;

FrameSequenceData& DataAt(const void* frame, std::int32_t offset) {
    return *reinterpret_cast<FrameSequenceData*>(static_cast<std::byte*>(const_cast<void*>(frame)) + offset);
}

std::int32_t ListBytes(const SequenceLink* link) {
    std::int32_t bytes = 0;
    for (; link != nullptr; link = link->next) {
        bytes += SequenceStreamGetSize(link->sequence);
    }
    return bytes;
}

bool WriteList(Stream* stream, const SequenceLink* link) {
    for (; link != nullptr; link = link->next) {
        if (!SequenceStreamWrite(link->sequence, stream)) {
            return false;
        }
    }
    return true;
}

// The frame holds the only reference of what it reads.
bool ReadSequences(Stream* stream, std::uint32_t& budget, std::int64_t count, EngineFrame* frame) {
    for (std::int64_t i = 0; i < count; ++i) {
        Sequence* sequence = SequenceStreamRead(stream, budget);
        if (sequence == nullptr) {
            return false;
        }
        const bool added = FrameAddSequence(frame, sequence) != nullptr;
        SequenceRelease(sequence);
        if (!added) {
            return false;
        }
    }
    return true;
}

} // namespace

Stream* FrameSequencesStreamRead(Stream* stream, std::uint32_t length, void* frame, std::int32_t offset, std::int32_t) {
    std::int32_t head[2] = {};
    if (length < kHeadBytes || StreamReadInt32s(stream, head, sizeof head) == nullptr) {
        return nullptr;
    }
    FrameSequenceData& data = DataAt(frame, offset);
    data.tag = head[0];
    if (head[1] == 0) {
        return stream;
    }
    std::uint32_t budget = length - kHeadBytes;
    std::int32_t setHead[3] = {};
    if (budget < kSetHeadBytes || StreamReadInt32s(stream, setHead, sizeof setHead) == nullptr) {
        return nullptr;
    }
    budget -= kSetHeadBytes;
    // Counts are not trusted: the sequences must fit the sub-chunk, which the reader checks one by one.
    const std::int64_t count = static_cast<std::int64_t>(setHead[1]) + setHead[2];
    if (setHead[1] < 0 || setHead[2] < 0 || !ReadSequences(stream, budget, count, static_cast<EngineFrame*>(frame))) {
        return nullptr;
    }
    data.priority = setHead[0];
    return stream;
}

Stream* FrameSequencesStreamWrite(Stream* stream, std::uint32_t, const void* frame, std::int32_t offset, std::int32_t) {
    const FrameSequenceData& data = DataAt(frame, offset);
    const std::int32_t head[2] = {data.tag, data.set != nullptr ? 1 : 0};
    if (StreamWriteInt32s(stream, head, sizeof head) == nullptr) {
        return nullptr;
    }
    if (data.set == nullptr) {
        return stream;
    }
    const std::int32_t setHead[3] = {data.priority, data.set->numTranslations, data.set->numRotations};
    const bool written = StreamWriteInt32s(stream, setHead, sizeof setHead) != nullptr &&
                         WriteList(stream, data.set->translations) && WriteList(stream, data.set->rotations);
    return written ? stream : nullptr;
}

std::int32_t FrameSequencesStreamGetSize(const void* frame, std::int32_t offset, std::int32_t) {
    const FrameSequenceData& data = DataAt(frame, offset);
    if (data.set == nullptr) {
        return kHeadBytes;
    }
    return kHeadBytes + kSetHeadBytes + ListBytes(data.set->translations) + ListBytes(data.set->rotations);
}

} // namespace engine
