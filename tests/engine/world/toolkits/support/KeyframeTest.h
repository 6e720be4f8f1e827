#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/world/toolkits/keyframe/Sequence.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

namespace enginetest {

// The model toolkits' engine, with helpers that make sequences and clumps to carry them.
class KeyframeTest : public ModelToolkitsTest {
protected:
    // A sequence through the keys (Vector3 translations or Quaternion rotations), one interpolator of `step`
    // between each two.
    template <typename Key>
    static engine::Sequence* MakeSequence(const char* name, std::initializer_list<Key> keys, float step) {
        constexpr bool kTranslations = std::is_same_v<Key, engine::Vector3>;
        const auto count = static_cast<std::int32_t>(keys.size());
        engine::Sequence* sequence = engine::SequenceCreate(
            name, kTranslations ? engine::SequenceTypeTranslate : engine::SequenceTypeRotate, count, count - 1);
        std::int32_t index = 0;
        for (const Key& key : keys) {
            if constexpr (kTranslations) {
                engine::SequenceSetTranslateKey(sequence, index, &key);
            } else {
                engine::SequenceSetRotateKey(sequence, index, &key);
            }
            if (index > 0) {
                engine::SequenceSetInterpolator(sequence, index - 1, index - 1, index, step);
            }
            ++index;
        }
        return sequence;
    }

    static engine::Sequence* MakeTranslations(const char* name, std::initializer_list<engine::Vector3> points,
                                              float step = 1.0f) {
        return MakeSequence(name, points, step);
    }

    static engine::Sequence* MakeRotations(const char* name, std::initializer_list<engine::Quaternion> rotations,
                                           float step = 1.0f) {
        return MakeSequence(name, rotations, step);
    }

    // Puts the sequence on the frame, which then holds its only reference.
    static void Give(engine::EngineFrame* frame, engine::Sequence* sequence) {
        ASSERT_EQ(engine::FrameAddSequence(frame, sequence), frame);
        engine::SequenceRelease(sequence);
    }

    // A clump on a root frame with one child frame, no atomics.
    static std::pair<engine::Clump*, engine::EngineFrame*> MakeTwoFrameClump() {
        engine::Clump* clump = engine::ClumpCreate();
        engine::EngineFrame* root = engine::FrameCreate();
        engine::EngineFrame* child = engine::FrameCreate();
        engine::FrameAddChild(root, child);
        engine::ClumpSetFrame(clump, root);
        return {clump, child};
    }
};

} // namespace enginetest
