#pragma once

#include "engine/core/math/Matrix.h"

#include <cstdint>

namespace engine {

struct Animation;
struct Stream;

// Every keyframe of every scheme begins with these two fields: playback steps back along the link and compares
// times without knowing what else a keyframe holds.
struct KeyFrameHeader {
    KeyFrameHeader* previous; // the same node's keyframe before this one; null for a node's first keyframe
    float time;
};

using KeyFrameToMatrixFunction = Matrix* (*)(Matrix* matrix, void* keyFrame);
using KeyFrameBlendFunction = void (*)(void* out, void* a, void* b, float factor);
using KeyFrameInterpolateFunction = void (*)(void* out, void* previous, void* next, float time);
using KeyFrameAddFunction = void (*)(void* out, void* a, void* b);
using KeyFrameMulRecipFunction = void* (*)(void* keyFrame, void* reference);
using KeyFrameStreamReadFunction = Animation* (*)(Stream* stream, Animation* animation);
using KeyFrameStreamWriteFunction = std::int32_t (*)(const Animation* animation, Stream* stream);
using KeyFrameStreamGetSizeFunction = std::int32_t (*)(const Animation* animation);

// What a hierarchy needs to play keyframes of one kind. The keyframe size is the size in memory.
struct KeyFrameScheme {
    std::uint32_t schemeId;
    std::int32_t keyFrameSize;
    KeyFrameToMatrixFunction keyFrameToMatrix;
    KeyFrameBlendFunction blend;
    KeyFrameInterpolateFunction interpolate;
    KeyFrameAddFunction add;
    KeyFrameMulRecipFunction mulRecip;
    KeyFrameStreamReadFunction streamRead;
    KeyFrameStreamWriteFunction streamWrite;
    KeyFrameStreamGetSizeFunction streamGetSize;
};

constexpr std::int32_t kMaxKeyFrameSchemes = 16;

// Files were written by a 32-bit program, so a keyframe size in a file counts the previous-keyframe link as 4
// bytes; in memory it takes a pointer's size.
constexpr std::int32_t kKeyFrameLinkGrowth = static_cast<std::int32_t>(sizeof(KeyFrameHeader*)) - 4;

inline std::int32_t KeyFrameSizeFromFile(std::int32_t fileSize) {
    return fileSize + kKeyFrameLinkGrowth;
}

inline std::int32_t KeyFrameSizeToFile(std::int32_t memorySize) {
    return memorySize - kKeyFrameLinkGrowth;
}

// 1, or 0 with error 1 (table full) or 0 (id taken) of the hierarchical animation plugin.
std::int32_t HierarchyRegisterKeyFrameScheme(const KeyFrameScheme* scheme);
// The table's entry, or null with error 2 (no such scheme).
const KeyFrameScheme* HierarchyGetKeyFrameScheme(std::uint32_t schemeId);
// The largest keyframe of the registered schemes: a hierarchy's keyframe storage holds at least that much.
std::int32_t HierarchyLargestKeyFrameSize();
// Empties the table (engine close).
void HierarchyForgetKeyFrameSchemes();

} // namespace engine
