#pragma once

#include "engine/core/frame/FrameList.h"
#include "engine/world/toolkits/QuatInterpolation.h"
#include "engine/world/toolkits/keyframe/Sequence.h"

#include <cstdint>

namespace engine {

struct Clump;
struct ClumpAnimation;

// Told when an animation runs past its duration, with the time beyond it; the default one starts it again there.
using ClumpAnimationCallBack = void (*)(Clump* clump, ClumpAnimation* animation, float time, void* data);

// Where one sequence is being played: its interpolator and the time within it (forward: since its start;
// backward: since its end). The interpolator is kept by index, so that a sequence whose interpolators are replaced
// (ClumpAnimationOptimize) never leaves another clump's player pointing into freed memory.
struct SequencePlayer {
    Sequence* sequence;
    std::int32_t interpolator; // -1 while the sequence has none
    float time;
};

enum FrameAnimationState : std::int32_t {
    FrameAnimationUpdated = 0x1,
    FrameAnimationNewRotation = 0x2, // the slerp cache must be made again
};

// One frame's part of a clump animation.
struct FrameAnimation {
    EngineFrame* frame;
    std::int32_t state;
    QuatSlerpCache slerp;
    SequencePlayer* translation; // null when the frame has no translation of the name
    SequencePlayer* rotation;
    FrameAnimation* next;
};

// Every sequence of one name on a clump's frames, played together.
struct ClumpAnimation {
    char* name;     // owned
    float duration; // the longest of its sequences
    float time;
    std::int32_t direction; // nonzero forward
    std::int32_t priority;
    FrameAnimation* frames;
    ClumpAnimationCallBack callBack;
    void* callBackData;
    ClumpAnimation* next;
};

// What the plugin keeps on every clump. Each list starts with a head entry that is never played.
struct ClumpAnimations {
    std::int32_t count;
    FrameList frameList; // the clump's frames, made by the first animation added
    ClumpAnimation* stopped;
    ClumpAnimation* playing;
};

// Null when the clump has no frame, an animation of the name exists, no frame carries a sequence of the name, or
// memory runs out; the animation starts stopped. A null callback loops it.
Clump* ClumpAddAnimation(Clump* clump, const char* name, ClumpAnimationCallBack callBack, void* data);
// Only a stopped animation is removed.
Clump* ClumpRemoveAnimation(Clump* clump, const char* name);
Clump* ClumpStartAnimation(Clump* clump, const char* name, std::int32_t direction, std::int32_t priority, float time);
Clump* ClumpStopAnimation(Clump* clump, const char* name);
// Plays every playing animation on by delta; where two drive one frame, the higher priority wins.
Clump* ClumpAddAnimationTime(Clump* clump, float delta);
Clump* ClumpSetAnimationCallBack(Clump* clump, const char* name, ClumpAnimationCallBack callBack, void* data);
using ClumpAnimationFunction = std::int32_t (*)(ClumpAnimation* animation, std::int32_t playing, void* data);
// The playing animations, then the stopped ones, until the function answers 0.
Clump* ClumpForAllAnimations(Clump* clump, ClumpAnimationFunction function, void* data);
const char* ClumpAnimationGetName(const ClumpAnimation* animation);
// Merges each of the animation's interpolator runs that stay within the tolerance of one interpolator, and drops
// the keys no interpolator uses any more.
Clump* ClumpAnimationOptimize(Clump* clump, const char* name, float tolerance);

} // namespace engine
