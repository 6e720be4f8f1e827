#pragma once

#include "engine/core/math/Vector.h"
#include "engine/world/toolkits/Quaternion.h"

#include <cstdint>

namespace engine {

struct EngineFrame;

constexpr std::uint32_t kKeyframeAnimationPluginId = 0x108;

// The plugin's own error codes.
enum KeyframeAnimationError : std::int32_t {
    KeyframeErrorNoSuchAnimation = 1,
    KeyframeErrorNameExists = 2,
    KeyframeErrorNameNotCarried = 3,
};

enum SequenceType : std::int32_t {
    SequenceTypeTranslate = 1,
    SequenceTypeRotate = 2,
};

// Moves from one key to another in `duration`; a sequence plays its interpolators in array order.
struct SequenceInterpolator {
    std::int32_t startKey;
    std::int32_t endKey;
    float duration;
};

// A named list of keys with the interpolators between them, animating either a frame's translation (keys of three
// floats) or its rotation (quaternions). Shared by reference count between frames and animation sets.
struct Sequence {
    std::int32_t refCount;
    char* name; // owned
    std::int32_t type;
    std::int32_t numKeys;
    float* keys; // numKeys keys of SequenceKeyFloats(type) floats
    std::int32_t numInterpolators;
    SequenceInterpolator* interpolators;
};

// Floats in one key of the type: 3 for translations, 4 for rotations, 0 for any other type.
std::int32_t SequenceKeyFloats(std::int32_t type);

// Keys are zero and interpolators run from key 0 to key 0 in no time until set. Null for a null name, a type
// other than translation or rotation, a negative count, or when memory runs out.
Sequence* SequenceCreate(const char* name, std::int32_t type, std::int32_t numKeys, std::int32_t numInterpolators);
// Drops one reference; the last frees the sequence.
std::int32_t SequenceRelease(Sequence* sequence);
const char* SequenceGetName(const Sequence* sequence);
std::int32_t SequenceGetType(const Sequence* sequence);
std::int32_t SequenceGetNumKeys(const Sequence* sequence);
std::int32_t SequenceGetNumInterpolators(const Sequence* sequence);
// Null unless the sequence is of the key's type and the index names one of its keys.
Sequence* SequenceSetTranslateKey(Sequence* sequence, std::int32_t index, const Vector3* translation);
Sequence* SequenceSetRotateKey(Sequence* sequence, std::int32_t index, const Quaternion* rotation);
Vector3* SequenceGetTranslateKey(Sequence* sequence, std::int32_t index);
Quaternion* SequenceGetRotateKey(Sequence* sequence, std::int32_t index);
// Null when the index names no interpolator or either key index names no key: playback reads the keys they name.
Sequence* SequenceSetInterpolator(Sequence* sequence, std::int32_t index, std::int32_t startKey, std::int32_t endKey,
                                  float duration);

// The frames' sequences, each frame holding at most one translation and one rotation sequence of a name.
// Null for a sequence of another type or when memory runs out; a name the frame carries already leaves it as it was.
EngineFrame* FrameAddSequence(EngineFrame* frame, Sequence* sequence);
// Null when the frame does not carry that very sequence. The sequence loses the frame's reference but is never
// freed here.
EngineFrame* FrameRemoveSequence(EngineFrame* frame, Sequence* sequence);
// -1 when the frame has no sequences.
std::int32_t FrameGetNumTranslateSequences(const EngineFrame* frame);
std::int32_t FrameGetNumRotateSequences(const EngineFrame* frame);
Sequence* FrameFindTranslateSequence(const EngineFrame* frame, const char* name);
Sequence* FrameFindRotateSequence(const EngineFrame* frame, const char* name);
using SequenceCallback = std::int32_t (*)(Sequence* sequence, void* data);
// Rotations first, then translations, until the callback answers 0.
EngineFrame* FrameForAllSequences(EngineFrame* frame, SequenceCallback callback, void* data);
// -1 is no tag.
EngineFrame* FrameSetAnimationTag(EngineFrame* frame, std::int32_t tag);
std::int32_t FrameGetAnimationTag(const EngineFrame* frame);
// The first frame below `frame`, depth-first, with the tag; null when none has it.
EngineFrame* FrameFindByAnimationTag(EngineFrame* frame, std::int32_t tag);

// Registers the plugin on the engine, clumps and frames with their stream sub-chunks; 1 on success.
std::int32_t KeyframeAnimationPluginAttach();

} // namespace engine
