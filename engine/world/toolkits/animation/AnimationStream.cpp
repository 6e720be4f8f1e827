// The animation chunk and ".anm" files.

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"

#include <cmath>

namespace engine {
namespace {

// Scheme id, keyframe count, flags.
constexpr std::int32_t kCountWords = 3;

// Reports contents that were read but make no sense, under the animation plugin's id. The reader
// does not call it for a short read.
void RaiseBadData() {
    ErrorSet({static_cast<std::int32_t>(kHierarchicalAnimationPluginId), ErrorInvalidFormat});
}

} // namespace

// Checks the head field by field in stream order: marker, scheme id, count and flags, duration.
// The scheme has to be known before a record is taken, since the record points to it and its
// reader loads the keyframes. Once the record exists, each failure gives it back.
Animation* AnimationStreamRead(Stream* stream) {
    std::int32_t marker = 0;
    if (StreamReadInt32s(stream, &marker, sizeof marker) == nullptr) {
        return nullptr;
    }
    if (marker != kAnimationStreamMarker) {
        RaiseBadData();
        return nullptr;
    }
    std::int32_t schemeId = 0;
    if (StreamReadInt32s(stream, &schemeId, sizeof schemeId) == nullptr) {
        return nullptr;
    }
    const KeyFrameScheme* scheme = HierarchyGetKeyFrameScheme(static_cast<std::uint32_t>(schemeId));
    if (scheme == nullptr) {
        return nullptr;
    }
    Animation* animation = AnimationTake(scheme);
    if (animation == nullptr) {
        return nullptr;
    }
    // Zeroed so that a failed read leaves a defined count and flags to copy into the record.
    std::int32_t counts[kCountWords - 1] = {};
    const bool headRead = StreamReadInt32s(stream, counts, sizeof counts) != nullptr &&
                          StreamReadReals(stream, &animation->duration, sizeof animation->duration) != nullptr;
    animation->keyFrameCount = counts[0];
    animation->flags = counts[1];
    // Playback loops by the duration, so it must be a finite time above 0.
    const bool headSound =
        headRead && animation->keyFrameCount >= 1 && animation->duration > 0.0f && std::isfinite(animation->duration);
    if (!headSound) {
        // Bad data is raised only when the head arrived whole; the checks also fail after a short
        // read.
        if (headRead) {
            RaiseBadData();
        }
        AnimationDestroy(animation);
        return nullptr;
    }
    // The scheme's reader gets the record with its count, flags and duration already set.
    if (scheme->streamRead(stream, animation) == nullptr) {
        AnimationDestroy(animation);
        return nullptr;
    }
    return animation;
}

// Counts the contents without the chunk header: 20 bytes of head plus, say, 1000 bytes of scheme
// data make 1020.
std::int32_t AnimationStreamGetSize(const Animation* animation) {
    return kAnimationStreamHeadSize + animation->scheme->streamGetSize(animation);
}

std::int32_t AnimationStreamWrite(const Animation* animation, Stream* stream) {
    const std::int32_t words[] = {kAnimationStreamMarker, static_cast<std::int32_t>(animation->scheme->schemeId),
                                  animation->keyFrameCount, animation->flags};
    // The header carries the size, so that is computed before the contents go out. The chain stops
    // at the first failure, which can leave part of a chunk in the stream.
    const bool written = StreamWriteChunkHeader(stream, ChunkTypeAnimation,
                                                static_cast<std::uint32_t>(AnimationStreamGetSize(animation)),
                                                kLibraryVersion, kLibraryBuild) != nullptr &&
                         StreamWriteInt32s(stream, words, sizeof words) != nullptr &&
                         StreamWriteReals(stream, &animation->duration, sizeof animation->duration) != nullptr &&
                         animation->scheme->streamWrite(animation, stream) != 0;
    return written ? 1 : 0;
}

Animation* AnimationRead(const char* fileName) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessRead, fileName);
    if (stream == nullptr) {
        return nullptr;
    }
    Animation* animation = nullptr;
    // The search leaves the stream just past the chunk's header, where AnimationStreamRead expects
    // it. Without such a chunk the result stays null, and the stream is closed either way.
    if (StreamFindChunk(stream, ChunkTypeAnimation, nullptr, nullptr) != 0) {
        animation = AnimationStreamRead(stream);
    }
    StreamClose(stream, nullptr);
    return animation;
}

std::int32_t AnimationWrite(const Animation* animation, const char* fileName) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, fileName);
    if (stream == nullptr) {
        return 0;
    }
    const std::int32_t written = AnimationStreamWrite(animation, stream);
    // Closing can fail too, so success needs both the write and the close.
    return StreamClose(stream, nullptr) != 0 ? written : 0;
}

} // namespace engine
