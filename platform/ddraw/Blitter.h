#pragma once

#include "platform/ddraw/BlitPlan.h"
#include "platform/ddraw/PixelView.h"
#include "platform/ddraw/Rect.h"
#include "platform/ddraw/Result.h"
#include "platform/ddraw/SurfaceDesc.h"

#include <optional>

namespace platform::ddraw {

// Sets every pixel of `rect` (inside the view) to the raw value `value`.
void FillPixels(const PixelView& view, const Rect& rect, uint32_t value);

// Whether pixels of layout `source` can be blitted onto layout `dest`: the same layout always, other colour
// layouts through A8R8G8B8, never into a palette or between depth and colour.
bool CanConvert(PixelLayout source, PixelLayout dest);

// Copies the pixels `plan` names from `source` to `dest`, skipping source pixels whose raw value `key` holds. The
// two views may be the same memory.
void CopyPixels(const PixelView& dest, const PixelView& source, const BlitPlan& plan,
                const std::optional<ColorKey>& key);

} // namespace platform::ddraw
