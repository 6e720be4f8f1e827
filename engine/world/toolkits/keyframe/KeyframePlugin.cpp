// The plugin's attachment: its engine block (the free lists), its blocks on clumps and frames, and their
// sub-chunks.

#include "engine/core/base/Engine.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"

namespace engine {

std::int32_t KeyframeAnimationPluginAttach() {
    // Only failure matters here: the engine hands the block's offset to KeyframeModuleOpen, which
    // stores it. For clumps and frames the offset has to be passed on by hand below.
    if (EngineRegisterPlugin(sizeof(FreeList*), kKeyframeAnimationPluginId, KeyframeModuleOpen, KeyframeModuleClose) <
        0) {
        return 0;
    }
    const std::int32_t clumpOffset =
        ClumpRegisterPlugin(sizeof(ClumpAnimations), kKeyframeAnimationPluginId, ClumpAnimationsConstruct,
                            ClumpAnimationsDestruct, ClumpAnimationsCopy);
    if (clumpOffset < 0) {
        return 0;
    }
    // Stored as soon as it is known to be valid, since code outside the callbacks has no other way
    // to find the block.
    ClumpAnimationsSetOffset(clumpOffset);
    const std::int32_t frameOffset =
        FrameRegisterPlugin(sizeof(FrameSequenceData), kKeyframeAnimationPluginId, FrameSequencesConstruct,
                            FrameSequencesDestruct, FrameSequencesCopy);
    if (frameOffset < 0) {
        return 0;
    }
    FrameSequencesSetOffset(frameOffset);
    // The sub-chunks come last, after both blocks exist for them to read into and write from. The
    // clump's is registered only if the frame's succeeded, and the attachment reports 1 only when
    // both did.
    const bool streams = FrameRegisterPluginStream(kKeyframeAnimationPluginId, FrameSequencesStreamRead,
                                                   FrameSequencesStreamWrite, FrameSequencesStreamGetSize) >= 0 &&
                         ClumpRegisterPluginStream(kKeyframeAnimationPluginId, ClumpAnimationsStreamRead,
                                                   ClumpAnimationsStreamWrite, ClumpAnimationsStreamGetSize) >= 0;
    return streams ? 1 : 0;
}

} // namespace engine
