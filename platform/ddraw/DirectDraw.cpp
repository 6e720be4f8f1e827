/*
 * Reports adapters, modes and capabilities from the current adapter profile, and creates the
 * surfaces, palettes and clippers of one display. SetCooperativeLevel comes first: it records the
 * window and its size, and SetDisplayMode refuses to run without it. CurrentMode is the shared
 * answer to how large and deep the display is, and surface planning and mode queries build on it.
 * Surfaces are tracked by plain pointer in surfaces_, which the primary check and enumeration walk
 * and Unregister prunes. Present hands a finished texture to a presenter made on first use.
 */
#include "platform/ddraw/DirectDraw.h"

#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Presenter.h"
#include "platform/ddraw/SurfacePlan.h"
#include "platform/window/GlWindow.h"

#include <algorithm>
#include <limits>

namespace platform::ddraw {
namespace {

// Depths other than these four have no layout: enumeration leaves such modes out and
// SetDisplayMode refuses them, while the queries about the current mode fall back to X8R8G8B8.
std::optional<PixelLayout> DisplayLayout(uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 8:
            return PixelLayout::P8;
        case 16:
            return PixelLayout::R5G6B5;
        case 24:
            return PixelLayout::R8G8B8;
        case 32:
            return PixelLayout::X8R8G8B8;
        default:
            return std::nullopt;
    }
}

SurfaceDesc DescribeMode(const DisplayModeSize& mode, PixelLayout layout) {
    SurfaceDesc desc;
    // RefreshRate is marked as valid although no rate is filled in, so a filter on the rate is
    // compared with the field's default.
    desc.flags = DescFlag::Width | DescFlag::Height | DescFlag::Pitch | DescFlag::PixelFormat | DescFlag::RefreshRate;
    desc.width = mode.width;
    desc.height = mode.height;
    desc.pitch = static_cast<int32_t>(PitchFor(layout, mode.width));
    desc.pixelFormat = FormatOf(layout);
    return desc;
}

// A filter field counts only when its flag is set. Pixel formats are compared by bit count alone,
// so a 16-bit filter accepts a 16-bit mode whatever its channel masks are.
bool ModePasses(const SurfaceDesc& mode, const SurfaceDesc* filter) {
    if (filter == nullptr) {
        return true;
    }
    return ((filter->flags & DescFlag::Width) == 0 || filter->width == mode.width) &&
           ((filter->flags & DescFlag::Height) == 0 || filter->height == mode.height) &&
           ((filter->flags & DescFlag::PixelFormat) == 0 ||
            filter->pixelFormat.bitCount == mode.pixelFormat.bitCount) &&
           ((filter->flags & DescFlag::RefreshRate) == 0 || filter->refreshRate == mode.refreshRate);
}

bool SurfaceMatches(const SurfaceDesc& desc, const SurfaceDesc& filter) {
    // The surface must have every capability the filter names but may have more. Unlike the mode
    // filter, this one compares the whole pixel format.
    return ((filter.flags & DescFlag::Caps) == 0 || (desc.caps.caps & filter.caps.caps) == filter.caps.caps) &&
           ((filter.flags & DescFlag::Width) == 0 || filter.width == desc.width) &&
           ((filter.flags & DescFlag::Height) == 0 || filter.height == desc.height) &&
           ((filter.flags & DescFlag::PixelFormat) == 0 || filter.pixelFormat == desc.pixelFormat);
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

Result EnumerateAdapters(const AdapterCallback& callback) {
    // A copy, so that a callback that changes the profile cannot pull the list from under the loop.
    const std::vector<AdapterEntry> adapters = CurrentAdapterProfile().adapters;
    for (const AdapterEntry& adapter : adapters) {
        // The primary adapter is announced with a null id. Other ids point into the local copy, so
        // a callback that wants to keep one must copy the value. Returning false ends the list,
        // and the result is still Ok.
        if (!callback(adapter.id ? &*adapter.id : nullptr, adapter.description, adapter.driverName)) {
            break;
        }
    }
    return Results::Ok;
}

Result DirectDraw::Create(const AdapterId* adapter, Ref<DirectDraw>& directDraw) {
    directDraw.Reset();
    for (const AdapterEntry& entry : CurrentAdapterProfile().adapters) {
        // A null `adapter` asks for the primary, which is the entry without an id; an id matches
        // only an entry that has the same one. If none fits, the caller's reference has already
        // been cleared.
        const bool primary = adapter == nullptr && !entry.id;
        if (primary || (adapter != nullptr && entry.id && *entry.id == *adapter)) {
            directDraw = Ref<DirectDraw>::Adopt(new DirectDraw(entry));
            return Results::Ok;
        }
    }
    return Results::NotFound;
}

DirectDraw::DirectDraw(const AdapterEntry& adapter) : adapter_(adapter) {}

DirectDraw::~DirectDraw() = default;

Result DirectDraw::SetCooperativeLevel(window::GlWindow* window, uint32_t flags) {
    const bool normal = (flags & CooperativeFlag::Normal) != 0;
    const bool exclusive = (flags & CooperativeFlag::Exclusive) != 0;
    const bool fullScreen = (flags & CooperativeFlag::FullScreen) != 0;
    // Exactly one of Normal and Exclusive must be given, and Exclusive and FullScreen must come
    // together. Normal alone passes, Normal with FullScreen fails, and Exclusive with FullScreen
    // passes only with a window.
    if (normal == exclusive || exclusive != fullScreen || (exclusive && window == nullptr)) {
        return Results::InvalidParams;
    }
    // This must run before window_ is replaced, because RestoreDisplayMode resizes the window that
    // the mode was applied to.
    if (!exclusive && mode_) {
        RestoreDisplayMode();
    }
    // The size is taken only when the window changes. Taking it again for the same window while a
    // display mode is set would record the mode's size, and the window's own size could no longer
    // be restored.
    if (window != window_) {
        window_ = window;
        windowSize_ = window != nullptr ? window->LogicalSize() : window::PixelSize{};
    }
    cooperativeFlags_ = flags;
    return Results::Ok;
}

Result DirectDraw::TestCooperativeLevel() const {
    return Results::Ok;
}

Result DirectDraw::GetCaps(DriverCaps* hardware, DriverCaps* emulation) const {
    if (hardware == nullptr && emulation == nullptr) {
        return Results::InvalidParams;
    }
    DriverCaps caps;
    caps.caps = DriverCap::Blt | DriverCap::BltStretch | DriverCap::ColorKey | DriverCap::BltColorFill |
                DriverCap::BltDepthFill;
    caps.caps2 = DriverCap2::PrimaryGamma | DriverCap2::FlipNoVSync;
    caps.videoMemoryTotal = CurrentAdapterProfile().videoMemoryBytes;
    // Free memory equals the total, so creating surfaces never lowers what is reported.
    caps.videoMemoryFree = caps.videoMemoryTotal;
    for (DriverCaps* out : {hardware, emulation}) {
        if (out != nullptr) {
            *out = caps;
        }
    }
    return Results::Ok;
}

// The capabilities argument is ignored: every kind of surface gets the same figure, as both total
// and free.
Result DirectDraw::GetAvailableVidMem(const SurfaceCaps&, uint32_t* total, uint32_t* free) const {
    if (total == nullptr && free == nullptr) {
        return Results::InvalidParams;
    }
    for (uint32_t* out : {total, free}) {
        if (out != nullptr) {
            *out = CurrentAdapterProfile().videoMemoryBytes;
        }
    }
    return Results::Ok;
}

Result DirectDraw::EnumDisplayModes(uint32_t, const SurfaceDesc* filter, const DisplayModeCallback& callback) const {
    // Copied so that a callback may change the profile during the walk.
    const std::vector<DisplayModeSize> modes = CurrentAdapterProfile().exclusiveModes;
    for (const DisplayModeSize& mode : modes) {
        const std::optional<PixelLayout> layout = DisplayLayout(mode.bitsPerPixel);
        if (!layout) {
            continue;
        }
        const SurfaceDesc desc = DescribeMode(mode, *layout);
        // The callback runs only for modes that pass the filter, and only its false return ends
        // the walk; a filtered-out mode just moves on to the next.
        if (ModePasses(desc, filter) && !callback(desc)) {
            break;
        }
    }
    return Results::Ok;
}

// A mode that was set wins, then the size the window had when it was attached, taken as 32 bits
// deep, and last the profile's headless desktop.
DisplayModeSize DirectDraw::CurrentMode() const {
    if (mode_) {
        return *mode_;
    }
    if (window_ != nullptr) {
        return {static_cast<uint32_t>(windowSize_.width), static_cast<uint32_t>(windowSize_.height), 32};
    }
    return CurrentAdapterProfile().headlessDesktop;
}

Result DirectDraw::GetDisplayMode(SurfaceDesc& mode) const {
    const DisplayModeSize current = CurrentMode();
    mode = DescribeMode(current, DisplayLayout(current.bitsPerPixel).value_or(PixelLayout::X8R8G8B8));
    return Results::Ok;
}

Result DirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate,
                                  uint32_t flags) {
    // SetCooperativeLevel stores only flags that contain Normal or Exclusive, so zero means that
    // it has not yet succeeded.
    if (cooperativeFlags_ == 0) {
        return Results::NoCooperativeLevel;
    }
    if (flags != 0) {
        return Results::InvalidParams;
    }
    const DisplayModeSize wanted{width, height, bitsPerPixel};
    const std::vector<DisplayModeSize>& modes = CurrentAdapterProfile().exclusiveModes;
    // Width, height and depth must all match one listed mode, and no particular refresh rate can
    // be asked for. With the default profile 800x600 at 16 bits is found, while 800x600 at 24 bits
    // is refused although that depth has a layout.
    if (refreshRate != 0 || !DisplayLayout(bitsPerPixel) ||
        std::find(modes.begin(), modes.end(), wanted) == modes.end()) {
        return Results::InvalidMode;
    }
    // The mode is recorded even without a window, so CurrentMode and surface planning follow it in
    // headless use too.
    mode_ = wanted;
    if (window_ != nullptr) {
        window_->SetLogicalSize({static_cast<int>(width), static_cast<int>(height)});
        window_->SetMode(window::WindowModeFromEnvironment());
    }
    return Results::Ok;
}

Result DirectDraw::RestoreDisplayMode() {
    // Calling this with no mode set is harmless to the mode, but it still puts the window back to
    // its recorded size.
    mode_.reset();
    if (window_ != nullptr) {
        window_->SetLogicalSize(windowSize_);
    }
    return Results::Ok;
}

Result DirectDraw::CreateSurface(const SurfaceDesc& desc, Ref<Surface>& surface) {
    surface.Reset();
    const DisplayModeSize mode = CurrentMode();
    DisplayState display;
    display.cooperativeLevelSet = cooperativeFlags_ != 0;
    display.exclusive = IsExclusive();
    display.width = mode.width;
    display.height = mode.height;
    display.layout = DisplayLayout(mode.bitsPerPixel).value_or(PixelLayout::X8R8G8B8);
    SurfacePlan plan;
    // Planning comes before the check for an existing primary, so a bad description is reported as
    // such even when a primary exists.
    if (const Result result = PlanSurface(desc, display, plan); Failed(result)) {
        return result;
    }
    // One primary at a time: a second is refused for as long as the first stays in surfaces_.
    if (plan.kind == SurfaceKind::Primary &&
        std::any_of(surfaces_.begin(), surfaces_.end(),
                    [](const Surface* existing) { return existing->kind_ == SurfaceKind::Primary; })) {
        return Results::PrimaryExists;
    }
    return Surface::Create(*this, plan, surface);
}

Result DirectDraw::CreatePalette(uint32_t flags, std::span<const PaletteEntry> entries, Ref<Palette>& palette) {
    return Palette::Create(flags, entries, palette);
}

Result DirectDraw::CreateClipper(uint32_t flags, Ref<Clipper>& clipper) {
    clipper.Reset();
    if (flags != 0) {
        return Results::InvalidParams;
    }
    clipper = Clipper::Create();
    return Results::Ok;
}

Result DirectDraw::EnumSurfaces(uint32_t flags, const SurfaceDesc* filter, const SurfaceCallback& callback) {
    const bool all = (flags & EnumSurfacesFlag::All) != 0;
    const bool match = (flags & EnumSurfacesFlag::Match) != 0;
    // Exactly one of All and Match must be given, and Match needs a filter. This is what allows
    // the filter to be dereferenced below whenever `all` is false.
    if (all == match || (match && filter == nullptr)) {
        return Results::InvalidParams;
    }
    if ((flags & EnumSurfacesFlag::CanBeCreated) != 0) {
        // Creatable surfaces can be listed only against a filter, since All would leave nothing to
        // bound the search.
        return match ? EnumCreatable(*filter, callback) : Results::InvalidParams;
    }
    if ((flags & EnumSurfacesFlag::DoesExist) == 0) {
        return Results::InvalidParams;
    }
    // Each surface is held while the callback runs, so that a callback that releases surfaces ends no visit early.
    std::vector<Ref<Surface>> existing;
    for (Surface* surface : surfaces_) {
        existing.emplace_back(surface);
    }
    for (const Ref<Surface>& surface : existing) {
        SurfaceDesc desc;
        surface->GetSurfaceDesc(desc);
        if ((all || SurfaceMatches(desc, *filter)) && !callback(surface, desc)) {
            break;
        }
    }
    return Results::Ok;
}

// Tries every known layout through the same planning that CreateSurface uses and reports those
// that pass, without creating anything. The filter must name capabilities, and primaries are not
// offered.
Result DirectDraw::EnumCreatable(const SurfaceDesc& filter, const SurfaceCallback& callback) const {
    if ((filter.flags & DescFlag::Caps) == 0 || (filter.caps.caps & SurfaceCap::Primary) != 0) {
        return Results::InvalidParams;
    }
    const DisplayModeSize mode = CurrentMode();
    DisplayState display;
    // Set regardless of the real state, so the answer does not depend on whether
    // SetCooperativeLevel has been called.
    display.cooperativeLevelSet = true;
    display.width = mode.width;
    display.height = mode.height;
    for (const PixelLayout layout : AllLayouts()) {
        SurfaceDesc desc;
        desc.flags = DescFlag::Caps | DescFlag::PixelFormat | DescFlag::Width | DescFlag::Height;
        desc.caps = filter.caps;
        desc.pixelFormat = FormatOf(layout);
        // Planning is given a size in any case, so a dimension the filter leaves out is tried as
        // 1.
        desc.width = (filter.flags & DescFlag::Width) != 0 ? filter.width : 1;
        desc.height = (filter.flags & DescFlag::Height) != 0 ? filter.height : 1;
        if ((filter.flags & DescFlag::PixelFormat) != 0 && filter.pixelFormat != desc.pixelFormat) {
            continue;
        }
        SurfacePlan plan;
        if (Failed(PlanSurface(desc, display, plan))) {
            continue;
        }
        // The flags are narrowed before the callback sees them, so a width or height of 1 that was
        // filled in above is not marked as valid.
        desc.flags = DescFlag::Caps | DescFlag::PixelFormat | (filter.flags & (DescFlag::Width | DescFlag::Height));
        if (!callback(nullptr, desc)) {
            break;
        }
    }
    return Results::Ok;
}

Result DirectDraw::RestoreAllSurfaces() {
    return Results::Ok;
}

void DirectDraw::Unregister(Surface* surface) {
    // A pointer that is not in the list leaves it unchanged.
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

// Moves a screen rectangle into the window's client area. With the client origin at (100, 50), the
// rectangle (110, 70, 210, 170) becomes (10, 20, 110, 120). In exclusive mode or without a window
// the two coordinate systems are treated as the same.
Rect DirectDraw::ScreenToPrimary(const Rect& rect) const {
    if (window_ == nullptr || IsExclusive()) {
        return rect;
    }
    const window::PixelPoint origin = window_->ClientOrigin();
    // Subtracting in 64 bits and then clamping keeps extreme edges, such as the lowest 32-bit
    // value, from wrapping round to the other side.
    return {ClampToInt32(int64_t{rect.left} - origin.x), ClampToInt32(int64_t{rect.top} - origin.y),
            ClampToInt32(int64_t{rect.right} - origin.x), ClampToInt32(int64_t{rect.bottom} - origin.y)};
}

void DirectDraw::Present(window::GpuName texture, bool verticalSync) {
    if (window_ == nullptr) {
        return;
    }
    // A failed attempt is remembered, so creation is not retried on every frame; later calls then
    // return without drawing.
    if (!presenter_ && !presenterFailed_) {
        presenter_ = Presenter::Create();
        presenterFailed_ = !presenter_;
    }
    if (presenter_) {
        presenter_->Present(*window_, texture, gamma_, verticalSync);
    }
}

} // namespace platform::ddraw
