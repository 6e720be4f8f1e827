#pragma once

#include "util/Installed.h"

// The soldier markers' elements made anew each frame, which the soldier-data graphics install while a battle runs;
// without them there is nothing to hand back.
class FrameMarkerElements {
public:
    virtual ~FrameMarkerElements() = default;
    // Drops the elements of this frame, once they are drawn.
    virtual void ReleaseFrameElements() {}
};

inline QN_Util::Installed<FrameMarkerElements> frameMarkerElements;
