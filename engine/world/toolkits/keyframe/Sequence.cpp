/*
 * Creates, edits and frees key sequences shared by reference count. SequenceCreate takes the
 * record from the module's free lists and the name, keys and interpolators from engine memory,
 * then hands the caller one reference; SequenceRelease gives all of it back when the count reaches
 * 0. Keys sit in one flat float array whose stride depends on the type, and the typed getters and
 * setters reach it through a shared check of type and index. The free lists must be open from the
 * first creation to the last release.
 */
#include "engine/world/toolkits/keyframe/Sequence.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kTranslateKeyFloats = 3;
constexpr std::int32_t kRotateKeyFloats = 4;

void FreeSequence(Sequence* sequence) {
    EngineFree(sequence->name);
    EngineFree(sequence->keys);
    EngineFree(sequence->interpolators);
    KeyframeGive(KeyframeRecordSequence, sequence);
}

// The index counts keys, not floats: rotation key 2 starts at float 2 * 4 = 8, translation key 2
// at float 6. A sequence without keys has no valid index, so its null array is never stepped
// through.
float* KeyAt(Sequence* sequence, std::int32_t type, std::int32_t index) {
    if (sequence->type != type || index < 0 || index >= sequence->numKeys) {
        return nullptr;
    }
    return sequence->keys + static_cast<std::ptrdiff_t>(index) * SequenceKeyFloats(type);
}

} // namespace

std::int32_t SequenceKeyFloats(std::int32_t type) {
    switch (type) {
        case SequenceTypeTranslate:
            return kTranslateKeyFloats;
        case SequenceTypeRotate:
            return kRotateKeyFloats;
        default:
            return 0;
    }
}

Sequence* SequenceCreate(const char* name, std::int32_t type, std::int32_t numKeys, std::int32_t numInterpolators) {
    const std::int32_t keyFloats = SequenceKeyFloats(type);
    if (name == nullptr || keyFloats == 0 || numKeys < 0 || numInterpolators < 0) {
        return nullptr;
    }
    auto* sequence = static_cast<Sequence*>(KeyframeTake(KeyframeRecordSequence));
    if (sequence == nullptr) {
        return nullptr;
    }
    *sequence = {1, KeyframeCopyName(name), type, numKeys, nullptr, numInterpolators, nullptr};
    if (numKeys > 0) {
        sequence->keys = static_cast<float*>(
            EngineCalloc(static_cast<std::size_t>(numKeys) * static_cast<std::size_t>(keyFloats), sizeof(float)));
    }
    if (numInterpolators > 0) {
        sequence->interpolators = static_cast<SequenceInterpolator*>(
            EngineCalloc(static_cast<std::size_t>(numInterpolators), sizeof(SequenceInterpolator)));
    }
    // The three allocations are checked together, after the record is filled in, so that
    // FreeSequence can undo whichever of them succeeded. An array with a count of 0 stays null and
    // is no failure.
    if (sequence->name == nullptr || (numKeys > 0 && sequence->keys == nullptr) ||
        (numInterpolators > 0 && sequence->interpolators == nullptr)) {
        FreeSequence(sequence);
        return nullptr;
    }
    return sequence;
}

std::int32_t SequenceRelease(Sequence* sequence) {
    // A count already at 0, as FrameRemoveSequence can leave it, is not lowered further and frees
    // nothing.
    if (sequence->refCount > 0 && --sequence->refCount == 0) {
        FreeSequence(sequence);
    }
    return 1;
}

const char* SequenceGetName(const Sequence* sequence) {
    return sequence->name;
}

std::int32_t SequenceGetType(const Sequence* sequence) {
    return sequence->type;
}

std::int32_t SequenceGetNumKeys(const Sequence* sequence) {
    return sequence->numKeys;
}

std::int32_t SequenceGetNumInterpolators(const Sequence* sequence) {
    return sequence->numInterpolators;
}

Sequence* SequenceSetTranslateKey(Sequence* sequence, std::int32_t index, const Vector3* translation) {
    // The getter does the checking, so a wrong type or index ends here and nothing is written.
    Vector3* key = SequenceGetTranslateKey(sequence, index);
    if (key == nullptr) {
        return nullptr;
    }
    *key = *translation;
    return sequence;
}

Sequence* SequenceSetRotateKey(Sequence* sequence, std::int32_t index, const Quaternion* rotation) {
    Quaternion* key = SequenceGetRotateKey(sequence, index);
    if (key == nullptr) {
        return nullptr;
    }
    *key = *rotation;
    return sequence;
}

Vector3* SequenceGetTranslateKey(Sequence* sequence, std::int32_t index) {
    // The cast relies on Vector3 being three floats in a row, just as the rotation getter relies
    // on Quaternion being four.
    return reinterpret_cast<Vector3*>(KeyAt(sequence, SequenceTypeTranslate, index));
}

Quaternion* SequenceGetRotateKey(Sequence* sequence, std::int32_t index) {
    return reinterpret_cast<Quaternion*>(KeyAt(sequence, SequenceTypeRotate, index));
}

Sequence* SequenceSetInterpolator(Sequence* sequence, std::int32_t index, std::int32_t startKey, std::int32_t endKey,
                                  float duration) {
    // With 3 keys the indices 0 to 2 pass. With none, nothing passes, so the interpolators of a
    // sequence without keys cannot be set.
    const auto namesKey = [sequence](std::int32_t key) { return key >= 0 && key < sequence->numKeys; };
    if (index < 0 || index >= sequence->numInterpolators || !namesKey(startKey) || !namesKey(endKey)) {
        return nullptr;
    }
    if (SequenceKeyFloats(sequence->type) != 0) {
        sequence->interpolators[index] = {startKey, endKey, duration};
    }
    return sequence;
}

} // namespace engine
