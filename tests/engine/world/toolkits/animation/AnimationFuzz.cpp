// Reads any bytes as an animation chunk and as a frame list whose frames carry hierarchies, and plays what reads.

#include "engine/core/base/EngineError.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "engine/world/toolkits/animation/StdKeyFrame.h"
#include "tests/engine/core/support/FuzzReading.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <cstdlib>

namespace {

using namespace engine;

bool AttachPlugins() {
    return HierarchicalAnimationPluginAttach() != 0;
}

// The answer 1 keeps a callback installed. An answer of 0 would remove it after its first run, and
// the later moves would no longer reach it.
std::int32_t KeepCalling(Hierarchy*, void*) {
    return 1;
}

// Forward, backward, looping and setting, with both callbacks, then the node matrices.
void Play(Hierarchy* hierarchy, Animation* animation) {
    // A hierarchy with too many nodes for the animation's keyframes is refused here, which is
    // expected for some of the node counts tried below.
    if (HierarchySetCurrentAnimation(hierarchy, animation) == 0) {
        return;
    }
    HierarchySetAnimCallBack(hierarchy, KeepCalling, animation->duration * 0.5f, nullptr);
    HierarchySetAnimLoopCallBack(hierarchy, KeepCalling, nullptr);
    const float d = animation->duration;
    // With d = 1 the times reached are 0.3, 0.31, 0.21 after one wrap and 0.71 after a step of
    // several durations. The 0.01 is not scaled by d, so in a very short animation it can wrap by
    // itself.
    for (const float step : {0.3f * d, 0.01f, 0.9f * d, 2.5f * d}) {
        HierarchyAddAnimationTime(hierarchy, step);
        HierarchyUpdateMatrices(hierarchy);
    }
    // The first step back stays inside the animation when d = 1, from 0.71 to 0.01. The second is
    // longer than a whole duration, so it has to go back past 0.
    HierarchySubAnimationTime(hierarchy, 0.7f * d);
    HierarchySubAnimationTime(hierarchy, 1.9f * d);
    // A forward move after a backward one replays from the first keyframe, so this pair takes that
    // path too.
    HierarchySetAnimationTime(hierarchy, 0.2f * d);
    HierarchyAddAnimationTime(hierarchy, 0.1f * d);
    HierarchyUpdateMatrices(hierarchy);
}

void UseAnimation(Animation* animation) {
    // One animation is tried on hierarchies that fit it and on ones that do not. Each hierarchy is
    // destroyed here, before the caller destroys the animation it played.
    for (const std::int32_t nodes : {1, 2, 3, 20}) {
        Hierarchy* hierarchy = HierarchyCreate(nodes, nullptr, nullptr, 0, kStdKeyFrameSize);
        Play(hierarchy, animation);
        HierarchyDestroy(hierarchy);
    }
    // Writing comes before the delta, which changes the keyframes in place, so the writer gets
    // them as they were read.
    Stream* written = StreamOpen(StreamTypeMemory, StreamAccessWrite, nullptr);
    AnimationStreamWrite(animation, written);
    StreamClose(written, nullptr);
    // The node count is 2 whatever the animation holds, so counts that do not match it are tried
    // as well.
    AnimationMakeDelta(animation, 2, animation->duration * 0.25f);
}

// A still pose for each hierarchy a frame carries, then its matrices, with sub-hierarchies at every node.
void UseHierarchy(EngineFrame* frame) {
    Hierarchy* hierarchy = FrameGetHierarchy(frame);
    if (hierarchy == nullptr) {
        return;
    }
    HierarchyAttach(hierarchy);
    // No animation is set on this hierarchy, so the scheme and the keyframe size are given
    // directly before the matrices are built from its pose.
    HierarchySetKeyFrameScheme(hierarchy, kStdKeyFrameSchemeId);
    hierarchy->currentKeyFrameSize = kStdKeyFrameSize;
    HierarchyUpdateMatrices(hierarchy);
    for (std::int32_t node = 0; node < hierarchy->nodeCount; ++node) {
        HierarchyDestroy(HierarchyCreateSubHierarchy(hierarchy, node, 0, -1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static local is initialised once, so the engine starts with the first input and serves all
    // the later ones in the process.
    static const bool started = enginetest::StartEngineOnScriptedDevice(AttachPlugins);
    if (!started) {
        std::abort();
    }

    Stream* stream = enginetest::OpenBytes(data, size);
    if (StreamFindChunk(stream, ChunkTypeAnimation, nullptr, nullptr) != 0) {
        if (Animation* animation = AnimationStreamRead(stream)) {
            UseAnimation(animation);
            AnimationDestroy(animation);
        }
    }
    StreamClose(stream, nullptr);

    // The first search has moved through the stream, so the same bytes are opened again from their
    // start. One input can then be tried both as an animation and as a frame list.
    stream = enginetest::OpenBytes(data, size);
    FrameList list{};
    if (StreamFindChunk(stream, ChunkTypeFrameList, nullptr, nullptr) != 0 &&
        FrameListStreamRead(stream, &list) != nullptr) {
        enginetest::UseFrameList(list, UseHierarchy);
    }
    StreamClose(stream, nullptr);

    // Fetches the error a refused input may have left, since the next input runs in the same
    // engine.
    EngineError error{};
    ErrorGet(error);
    return 0;
}
