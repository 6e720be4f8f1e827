/*
 * Checks a surface request against the display and turns it into a plan, creating nothing itself.
 * PlanSurface copies the flagged optional fields, then hands a primary request to PlanPrimary,
 * which takes size and layout from the display. Other requests pass through PlanLayout, PlanKind
 * and PlanLevels in that order, because the kind is judged by the layout, and the mip chain by the
 * kind and size. The first failure is returned at once and can leave `plan` partly filled, so its
 * contents count only on Ok.
 */
#include "platform/ddraw/SurfacePlan.h"

#include <algorithm>
#include <bit>

namespace platform::ddraw {
namespace {

using Cap = SurfaceCap;

// Levels from a side down to 1 x 1.
uint32_t FullChain(uint32_t width, uint32_t height) {
    // The bit width of the longer side is its number of halvings down to 1, plus one: 256 x 64
    // gives 9 levels, 256 to 1.
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

Result PlanPrimary(const SurfaceDesc& desc, const DisplayState& display, SurfacePlan& plan) {
    if (!display.cooperativeLevelSet) {
        return Results::NoCooperativeLevel;
    }
    // The primary surface takes its size and layout from the display, so a request that states its
    // own is refused.
    if ((desc.flags & (DescFlag::Width | DescFlag::Height | DescFlag::PixelFormat)) != 0) {
        return Results::InvalidParams;
    }
    const uint32_t caps = desc.caps.caps;
    plan.flipChain = (caps & Cap::Flip) != 0;
    if (plan.flipChain) {
        if ((caps & Cap::Complex) == 0 || (desc.flags & DescFlag::BackBufferCount) == 0) {
            return Results::InvalidCaps;
        }
        if (desc.backBufferCount != 1) {
            return Results::InvalidParams;
        }
        if (!display.exclusive) {
            return Results::NoExclusiveMode;
        }
    } else if ((desc.flags & DescFlag::BackBufferCount) != 0) {
        // Without Flip the mere presence of a count is refused, even a count of 0.
        return Results::InvalidParams;
    }
    plan.kind = SurfaceKind::Primary;
    plan.layout = display.layout;
    plan.width = display.width;
    plan.height = display.height;
    plan.caps.caps |= Cap::VideoMemory | Cap::LocalVideoMemory | (plan.flipChain ? Cap::FrontBuffer : 0);
    return Results::Ok;
}

Result PlanLayout(const SurfaceDesc& desc, const DisplayState& display, SurfacePlan& plan) {
    if ((desc.flags & DescFlag::PixelFormat) == 0) {
        // Other surfaces fall back to the display's layout, but a depth buffer must name its
        // format.
        if ((desc.caps.caps & Cap::ZBuffer) != 0) {
            return Results::InvalidPixelFormat;
        }
        plan.layout = display.layout;
        return Results::Ok;
    }
    const std::optional<PixelLayout> layout = LayoutOf(desc.pixelFormat);
    if (!layout) {
        return Results::InvalidPixelFormat;
    }
    plan.layout = *layout;
    return Results::Ok;
}

Result PlanKind(const SurfaceDesc& desc, SurfacePlan& plan) {
    const uint32_t caps = desc.caps.caps;
    if ((caps & Cap::ZBuffer) != 0) {
        // The ZBuffer cap and a depth layout must come together; the check after this block
        // refuses a depth layout without the cap.
        if (!IsDepth(plan.layout) || (caps & (Cap::Texture | Cap::Device3D)) != 0) {
            return Results::InvalidPixelFormat;
        }
        plan.kind = SurfaceKind::Depth;
        return Results::Ok;
    }
    if (IsDepth(plan.layout)) {
        return Results::InvalidPixelFormat;
    }
    // Tested before Texture, so a surface with both caps becomes a render target, and PlanLevels
    // then refuses it a mip chain.
    if ((caps & Cap::Device3D) != 0) {
        if (!IsRenderable(plan.layout)) {
            return Results::InvalidPixelFormat;
        }
        plan.kind = SurfaceKind::RenderTarget;
    } else {
        plan.kind = (caps & Cap::Texture) != 0 ? SurfaceKind::Texture : SurfaceKind::Plain;
    }
    return Results::Ok;
}

Result PlanLevels(const SurfaceDesc& desc, SurfacePlan& plan) {
    const uint32_t caps = desc.caps.caps;
    const bool countGiven = (desc.flags & DescFlag::MipMapCount) != 0;
    if ((caps & Cap::MipMap) == 0) {
        // A count of 0 or 1 is harmless without MipMap: `levels` keeps its default of 1.
        return countGiven && desc.mipMapCount > 1 ? Results::InvalidCaps : Results::Ok;
    }
    if (plan.kind != SurfaceKind::Texture || (caps & Cap::Complex) == 0) {
        return Results::InvalidCaps;
    }
    const uint32_t full = FullChain(plan.width, plan.height);
    // A missing or zero count asks for the full chain. A 64 x 16 texture has at most 7 levels, so
    // a count of 8 is refused.
    plan.levels = countGiven && desc.mipMapCount != 0 ? desc.mipMapCount : full;
    return plan.levels <= full ? Results::Ok : Results::InvalidParams;
}

} // namespace

Result PlanSurface(const SurfaceDesc& desc, const DisplayState& display, SurfacePlan& plan) {
    // Clears what an earlier use left behind; the steps below rely on the defaults, such as one
    // level and no flip chain.
    plan = SurfacePlan{};
    if ((desc.flags & DescFlag::Caps) != 0) {
        plan.caps = desc.caps;
    }
    if ((desc.flags & DescFlag::SourceColorKey) != 0) {
        plan.sourceColorKey = desc.sourceColorKey;
    }
    if ((desc.flags & DescFlag::TextureStage) != 0) {
        plan.textureStage = desc.textureStage;
    }
    const uint32_t caps = plan.caps.caps;
    if ((caps & Cap::Primary) != 0) {
        return PlanPrimary(desc, display, plan);
    }
    if ((caps & (Cap::Flip | Cap::FrontBuffer | Cap::BackBuffer)) != 0 ||
        (desc.flags & DescFlag::BackBufferCount) != 0) {
        return Results::InvalidCaps;
    }
    if ((desc.flags & (DescFlag::Width | DescFlag::Height)) != (DescFlag::Width | DescFlag::Height) ||
        desc.width == 0 || desc.height == 0 || desc.width > kMaxSurfaceSide || desc.height > kMaxSurfaceSide) {
        return Results::InvalidParams;
    }
    plan.width = desc.width;
    plan.height = desc.height;
    if (const Result result = PlanLayout(desc, display, plan); Failed(result)) {
        return result;
    }
    if (const Result result = PlanKind(desc, plan); Failed(result)) {
        return result;
    }
    if (const Result result = PlanLevels(desc, plan); Failed(result)) {
        return result;
    }
    // A caller's own choice of memory is kept; otherwise the kind decides, with render targets and
    // depth buffers in video memory and the rest in system memory.
    if ((caps & (Cap::SystemMemory | Cap::VideoMemory)) == 0) {
        const bool inOpenGl = plan.kind == SurfaceKind::RenderTarget || plan.kind == SurfaceKind::Depth;
        plan.caps.caps |= inOpenGl ? Cap::VideoMemory | Cap::LocalVideoMemory : Cap::SystemMemory;
    }
    if ((caps & Cap::Texture) == 0 && plan.kind == SurfaceKind::Plain) {
        plan.caps.caps |= Cap::OffScreenPlain;
    }
    return Results::Ok;
}

} // namespace platform::ddraw
