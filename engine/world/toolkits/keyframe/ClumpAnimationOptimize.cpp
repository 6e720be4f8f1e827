// Fewer interpolators for the same motion: runs of interpolators whose inner keys lie within a tolerance of one
// interpolator from the run's first key to its last are merged, and keys no interpolator uses are dropped.

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/toolkits/GrowableArray.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

// The test is written as "not within" so that a NaN difference fails it too. Each component is
// compared on its own, and a difference of exactly the tolerance passes.
bool Within(const float* a, const float* b, std::int32_t floats, float tolerance) {
    for (std::int32_t i = 0; i < floats; ++i) {
        if (!(std::fabs(a[i] - b[i]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

// Keys lie in one flat float array, so key n starts at n times the floats per key. The index is
// not checked here; NamesOnlyItsKeys must have passed first.
const float* KeyAt(const Sequence* sequence, std::int32_t index) {
    return sequence->keys + static_cast<std::ptrdiff_t>(index) * SequenceKeyFloats(sequence->type);
}

// Whether interpolators first to first + span can become one from first's start key to the last one's end key: the
// key at each inner end must lie within the tolerance of where the merged interpolator stands at that time.
bool Mergeable(const Sequence* sequence, std::int32_t first, std::int32_t span, float tolerance) {
    const SequenceInterpolator* run = sequence->interpolators + first;
    float total = 0.0f;
    for (std::int32_t i = 0; i <= span; ++i) {
        total += run[i].duration;
    }
    const float* start = KeyAt(sequence, run[0].startKey);
    const float* end = KeyAt(sequence, run[span].endKey);
    QuatSlerpCache slerp{};
    if (sequence->type == SequenceTypeRotate) {
        QuatSlerpCacheInit(reinterpret_cast<const Quaternion*>(start), reinterpret_cast<const Quaternion*>(end),
                           &slerp);
    }
    float elapsed = 0.0f;
    // The last interpolator is left out because its end key is the merged end key itself. With
    // durations 1, 1 and 2 the total is 4, and the two inner keys are tested at factors 0.25 and
    // 0.5.
    for (std::int32_t i = 0; i < span; ++i) {
        elapsed += run[i].duration;
        // A run with no length has nothing to divide by, so its inner keys are compared with the
        // end key.
        const float factor = total > 0.0f ? elapsed / total : 1.0f;
        const float* key = KeyAt(sequence, run[i].endKey);
        if (sequence->type == SequenceTypeTranslate) {
            const Vector3 at =
                Vector3Lerp(*reinterpret_cast<const Vector3*>(start), *reinterpret_cast<const Vector3*>(end), factor);
            if (!Within(&at.x, key, 3, tolerance)) {
                return false;
            }
        } else {
            const Quaternion at = factor <= 0.0f   ? *reinterpret_cast<const Quaternion*>(start)
                                  : factor >= 1.0f ? *reinterpret_cast<const Quaternion*>(end)
                                                   : QuatSlerpCacheAt(slerp, factor);
            if (!Within(&at.x, key, 4, tolerance)) {
                return false;
            }
        }
    }
    return true;
}

// The longest run from `first` that merges, found by halving the interpolators that remain.
std::int32_t LongestRun(const Sequence* sequence, std::int32_t first, float tolerance) {
    // Span counts the interpolators after the first, so 0 means a run of one, which needs no test.
    // With 8 remaining, span 4 is tried first; if it passes 6 is next, and if that fails 5. The
    // answer is therefore 0 or a span that Mergeable accepted.
    std::int32_t passes = 0;
    std::int32_t fails = sequence->numInterpolators - first; // one beyond the last candidate
    while (fails - passes > 1) {
        const std::int32_t span = passes + (fails - passes) / 2;
        if (Mergeable(sequence, first, span, tolerance)) {
            passes = span;
        } else {
            fails = span;
        }
    }
    return passes;
}

// Builds the whole new list before touching the sequence, so a false answer leaves the sequence as
// it was.
bool MergeInterpolators(Sequence* sequence, float tolerance) {
    GrowableArray* merged = GrowableArrayCreate(sizeof(SequenceInterpolator));
    if (merged == nullptr) {
        return false;
    }
    for (std::int32_t first = 0; first < sequence->numInterpolators;) {
        const std::int32_t span = LongestRun(sequence, first, tolerance);
        auto* into = static_cast<SequenceInterpolator*>(GrowableArrayAppend(merged));
        if (into == nullptr) {
            GrowableArrayDestroy(merged);
            return false;
        }
        const SequenceInterpolator* run = sequence->interpolators + first;
        *into = {run[0].startKey, run[span].endKey, 0.0f};
        // The merged interpolator lasts as long as the run did, which keeps the sequence's timing.
        for (std::int32_t i = 0; i <= span; ++i) {
            into->duration += run[i].duration;
        }
        first += span + 1;
    }
    // The count is read while the array still exists; the next lines give its elements to the
    // sequence, which owns them from then on.
    const std::int32_t count = GrowableArrayGetCount(merged);
    EngineFree(sequence->interpolators);
    sequence->interpolators = static_cast<SequenceInterpolator*>(GrowableArrayDestroyKeepElements(merged));
    sequence->numInterpolators = count;
    return true;
}

// Keeps only the keys some interpolator uses, in their order.
void DropUnusedKeys(Sequence* sequence) {
    // -1 marks an unused key and 0 a used one, until the next loop turns the zeros into new
    // indices. If keys 0, 2 and 4 of five are used, the table ends as 0, -1, 1, -1, 2.
    std::vector<std::int32_t> renumbered(static_cast<std::size_t>(sequence->numKeys), -1);
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        renumbered[static_cast<std::size_t>(sequence->interpolators[i].startKey)] = 0;
        renumbered[static_cast<std::size_t>(sequence->interpolators[i].endKey)] = 0;
    }
    std::int32_t used = 0;
    for (std::int32_t& number : renumbered) {
        if (number == 0) {
            number = used++;
        }
    }
    if (used == sequence->numKeys) {
        return;
    }
    const std::int32_t floats = SequenceKeyFloats(sequence->type);
    auto* keys = static_cast<float*>(
        EngineCalloc(static_cast<std::size_t>(used) * static_cast<std::size_t>(floats), sizeof(float)));
    // Without memory the old keys stay, and they still fit because no interpolator has been
    // renumbered yet.
    if (keys == nullptr && used > 0) {
        return;
    }
    for (std::int32_t k = 0; k < sequence->numKeys; ++k) {
        const std::int32_t to = renumbered[static_cast<std::size_t>(k)];
        for (std::int32_t f = 0; to >= 0 && f < floats; ++f) {
            keys[static_cast<std::ptrdiff_t>(to) * floats + f] =
                sequence->keys[static_cast<std::ptrdiff_t>(k) * floats + f];
        }
    }
    // Every index looked up here was marked as used above, so none becomes -1.
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        SequenceInterpolator& interpolator = sequence->interpolators[i];
        interpolator.startKey = renumbered[static_cast<std::size_t>(interpolator.startKey)];
        interpolator.endKey = renumbered[static_cast<std::size_t>(interpolator.endKey)];
    }
    EngineFree(sequence->keys);
    sequence->keys = keys;
    sequence->numKeys = used;
}

// Guards the unchecked indexing in KeyAt and DropUnusedKeys; one bad index leaves the whole
// sequence unreduced.
bool NamesOnlyItsKeys(const Sequence* sequence) {
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        const SequenceInterpolator& interpolator = sequence->interpolators[i];
        if (interpolator.startKey < 0 || interpolator.startKey >= sequence->numKeys || interpolator.endKey < 0 ||
            interpolator.endKey >= sequence->numKeys) {
            return false;
        }
    }
    return true;
}

// The merge comes last in the condition because it changes the sequence, and the other tests must
// hold before it runs.
void Reduce(Sequence* sequence, SequencePlayer* player, float tolerance) {
    if (sequence == nullptr || sequence->numInterpolators <= 0 || !NamesOnlyItsKeys(sequence) ||
        !MergeInterpolators(sequence, tolerance)) {
        return;
    }
    // Merging shifts the indices, so the player's old one may name another interpolator or none.
    // It goes back to the first at time 0.
    SequencePlayerRewind(player, 1, 0.0f);
    DropUnusedKeys(sequence);
}

} // namespace

// Null means only that the clump has no animation of the name; a sequence that could not be
// reduced is skipped and the clump is still returned.
Clump* ClumpAnimationOptimize(Clump* clump, const char* name, float tolerance) {
    ClumpAnimation* entry = ClumpAnimationFind(clump, name);
    if (entry == nullptr) {
        return nullptr;
    }
    for (FrameAnimation* record = entry->frames; record != nullptr; record = record->next) {
        if (record->translation != nullptr) {
            Reduce(FrameFindTranslateSequence(record->frame, name), record->translation, tolerance);
        }
        if (record->rotation != nullptr) {
            Reduce(FrameFindRotateSequence(record->frame, name), record->rotation, tolerance);
            // The slerp cache may still hold the keys of an interpolator that was merged away, so
            // the next rotation update must rebuild it.
            record->state |= FrameAnimationNewRotation;
        }
    }
    return clump;
}

} // namespace engine
