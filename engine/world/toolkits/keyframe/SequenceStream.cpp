// A sequence's stream form: the name's length and bytes, type, key and interpolator counts, the keys, then each
// interpolator's two key indices and duration. The reader trusts no count beyond the bytes it may still read.

#include "engine/world/toolkits/keyframe/SequenceStream.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"

namespace engine {
namespace {

constexpr std::uint32_t kWordBytes = 4;
// Name length, type, key count and interpolator count.
constexpr std::int32_t kHeadBytes = 16;
constexpr std::uint32_t kInterpolatorBytes = 12;

// Charges bytes against what may still be read, and leaves the budget untouched when they do not
// fit. The amount is 64 bits wide so that a large product is compared whole; once it is known not
// to exceed the budget, narrowing it loses nothing.
bool Take(std::uint32_t& budget, std::uint64_t bytes) {
    if (bytes > budget) {
        return false;
    }
    budget -= static_cast<std::uint32_t>(bytes);
    return true;
}

bool ReadWord(Stream* stream, std::uint32_t& budget, std::int32_t& value) {
    return Take(budget, kWordBytes) && StreamReadInt32s(stream, &value, kWordBytes) != nullptr;
}

// Takes no budget because SequenceStreamRead has already charged for every interpolator. Key
// indices from the stream go through SequenceSetInterpolator, so one that names no key fails the
// read instead of reaching playback.
bool ReadInterpolators(Stream* stream, Sequence* sequence) {
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        std::int32_t keys[2] = {};
        float duration = 0.0f;
        if (StreamReadInt32s(stream, keys, sizeof keys) == nullptr ||
            StreamReadReals(stream, &duration, sizeof duration) == nullptr) {
            return false;
        }
        if (SequenceSetInterpolator(sequence, i, keys[0], keys[1], duration) == nullptr) {
            ErrorSet({static_cast<std::int32_t>(kKeyframeAnimationPluginId), ErrorInvalidFormat});
            return false;
        }
    }
    return true;
}

// Counts the terminator, which is written to the stream along with the name.
std::int32_t NameBytes(const Sequence* sequence) {
    return static_cast<std::int32_t>(engineInstance->stringFuncs.StrLength(sequence->name)) + 1;
}

std::uint32_t KeyBytes(const Sequence* sequence) {
    return static_cast<std::uint32_t>(sequence->numKeys) *
           static_cast<std::uint32_t>(SequenceKeyFloats(sequence->type)) * sizeof(float);
}

} // namespace

// Must match what SequenceStreamWrite puts out byte for byte. A rotation sequence named "walk"
// with 2 keys and 1 interpolator takes 16 + 5 + 32 + 12 = 65 bytes.
std::int32_t SequenceStreamGetSize(const Sequence* sequence) {
    return kHeadBytes + NameBytes(sequence) + static_cast<std::int32_t>(KeyBytes(sequence)) +
           sequence->numInterpolators * static_cast<std::int32_t>(kInterpolatorBytes);
}

bool SequenceStreamWrite(const Sequence* sequence, Stream* stream) {
    const std::int32_t nameBytes = NameBytes(sequence);
    const std::int32_t counts[3] = {sequence->type, sequence->numKeys, sequence->numInterpolators};
    if (StreamWriteInt32s(stream, &nameBytes, kWordBytes) == nullptr ||
        StreamWrite(stream, sequence->name, static_cast<std::uint32_t>(nameBytes)) == nullptr ||
        StreamWriteInt32s(stream, counts, sizeof counts) == nullptr ||
        (sequence->numKeys > 0 && StreamWriteReals(stream, sequence->keys, KeyBytes(sequence)) == nullptr)) {
        return false;
    }
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        const SequenceInterpolator& interpolator = sequence->interpolators[i];
        const std::int32_t keys[2] = {interpolator.startKey, interpolator.endKey};
        if (StreamWriteInt32s(stream, keys, sizeof keys) == nullptr ||
            StreamWriteReals(stream, &interpolator.duration, sizeof interpolator.duration) == nullptr) {
            return false;
        }
    }
    return true;
}

// Lowers the caller's budget as it goes, so several sequences can be read in turn from one chunk.
// On success the caller owns the single reference.
Sequence* SequenceStreamRead(Stream* stream, std::uint32_t& budget) {
    std::int32_t nameBytes = 0;
    if (!ReadWord(stream, budget, nameBytes)) {
        return nullptr;
    }
    char name[kSequenceMaxNameLength + 1] = {};
    // The length is checked before the read because the buffer is fixed. It has one byte more than
    // the longest name, so the terminator set below fits even then, and a name stored without one
    // still ends.
    if (nameBytes < 0 || nameBytes > kSequenceMaxNameLength || !Take(budget, static_cast<std::uint32_t>(nameBytes)) ||
        StreamRead(stream, name, static_cast<std::uint32_t>(nameBytes)) != static_cast<std::uint32_t>(nameBytes)) {
        return nullptr;
    }
    name[nameBytes] = '\0';
    std::int32_t type = 0;
    std::int32_t numKeys = 0;
    std::int32_t numInterpolators = 0;
    if (!ReadWord(stream, budget, type) || !ReadWord(stream, budget, numKeys) ||
        !ReadWord(stream, budget, numInterpolators)) {
        return nullptr;
    }
    const std::int32_t keyFloats = SequenceKeyFloats(type);
    // Keys and interpolators are charged together before SequenceCreate allocates them, so a false
    // count cannot ask for more memory than the bytes left would fill. For 2 rotation keys and 1
    // interpolator that is 2 * 4 * 4 + 12 = 44. The sums are done in 64 bits, since 2147483647
    // such keys would need about 34 billion bytes.
    if (keyFloats == 0 || numKeys < 0 || numInterpolators < 0 ||
        !Take(budget, static_cast<std::uint64_t>(numKeys) * static_cast<std::uint32_t>(keyFloats) * sizeof(float) +
                          static_cast<std::uint64_t>(numInterpolators) * kInterpolatorBytes)) {
        ErrorSet({static_cast<std::int32_t>(kKeyframeAnimationPluginId), ErrorInvalidFormat});
        return nullptr;
    }
    Sequence* sequence = SequenceCreate(name, type, numKeys, numInterpolators);
    if (sequence == nullptr) {
        return nullptr;
    }
    // The charge above also keeps KeyBytes within its 32 bits. Keys come before interpolators in
    // the stream, so the order of these two reads is fixed.
    if ((numKeys > 0 && StreamReadReals(stream, sequence->keys, KeyBytes(sequence)) == nullptr) ||
        !ReadInterpolators(stream, sequence)) {
        // The count is still 1 here, so this frees the half-read sequence with its arrays.
        SequenceRelease(sequence);
        return nullptr;
    }
    return sequence;
}

} // namespace engine
