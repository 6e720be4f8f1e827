#pragma once

#include "platform/ddraw/Rect.h"

#include <cstdint>
#include <vector>

namespace platform::ddraw {

// One axis of a blit after clipping: the destination pixels from `destStart` on, one per entry of `source`, each
// taking the source pixel named there.
struct BlitAxis {
    int32_t destStart = 0;
    std::vector<int32_t> source;
};

struct BlitPlan {
    BlitAxis columns;
    BlitAxis rows;

    bool IsEmpty() const { return columns.source.empty() || rows.source.empty(); }
    // The destination pixels drawn.
    Rect DestBounds() const;
    // The source pixels read.
    Rect SourceBounds() const;
};

// Maps `dest` onto `source` (stretching when their sizes differ, nearest pixel by pixel centres) and keeps only
// the destination pixels inside `destClip` whose source pixel lies inside `sourceLimit`. The scale is that of the
// whole rectangles, whatever clipping takes away. Both rectangles must be non-empty.
BlitPlan PlanBlit(const Rect& dest, const Rect& destClip, const Rect& source, const Rect& sourceLimit);

} // namespace platform::ddraw
