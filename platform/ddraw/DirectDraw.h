#pragma once

#include "platform/ddraw/AdapterProfile.h"
#include "platform/ddraw/Clipper.h"
#include "platform/ddraw/GammaRamp.h"
#include "platform/ddraw/Palette.h"
#include "platform/ddraw/Rect.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Result.h"
#include "platform/ddraw/Surface.h"
#include "platform/ddraw/SurfaceDesc.h"
#include "platform/window/GpuName.h"
#include "platform/window/Letterbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::window {
class GlWindow;
}

namespace platform::ddraw {

class Presenter;

struct CooperativeFlag {
    static constexpr uint32_t FullScreen = 0x1;
    static constexpr uint32_t AllowReboot = 0x2;
    static constexpr uint32_t NoWindowChanges = 0x4;
    static constexpr uint32_t Normal = 0x8;
    static constexpr uint32_t Exclusive = 0x10;
    static constexpr uint32_t FpuSetup = 0x800;
};

struct EnumSurfacesFlag {
    static constexpr uint32_t All = 0x1;
    static constexpr uint32_t Match = 0x2;
    static constexpr uint32_t CanBeCreated = 0x8;
    static constexpr uint32_t DoesExist = 0x10;
};

struct DriverCap {
    static constexpr uint32_t Blt = 0x40;
    static constexpr uint32_t BltStretch = 0x200;
    static constexpr uint32_t ColorKey = 0x400000;
    static constexpr uint32_t BltColorFill = 0x4000000;
    static constexpr uint32_t BltDepthFill = 0x40000000;
};

struct DriverCap2 {
    static constexpr uint32_t PrimaryGamma = 0x20000;
    static constexpr uint32_t FlipNoVSync = 0x200000;
};

struct DriverCaps {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t videoMemoryTotal = 0;
    uint32_t videoMemoryFree = 0;
};

// Returns true to go on with the enumeration.
using AdapterCallback =
    std::function<bool(const AdapterId* adapter, const std::string& description, const std::string& driverName)>;
using DisplayModeCallback = std::function<bool(const SurfaceDesc& mode)>;
// `surface` is null for formats that can be created.
using SurfaceCallback = std::function<bool(Ref<Surface> surface, const SurfaceDesc& desc)>;

// Lists the display adapters of the current profile, the primary one first with a null identifier.
Result EnumerateAdapters(const AdapterCallback& callback);

// The display of one adapter: its modes, the cooperative level with the program's window, and the maker of
// surfaces, palettes and clippers.
//
// Full screen does not change the desktop's mode: an exclusive mode is drawn at its own size and scaled onto a
// desktop-fullscreen window with its aspect kept (in a 1024x768 window under TAVO_WINDOWED=1). Without a window,
// surfaces live in memory only, which is enough for everything but showing them.
class DirectDraw : public RefCounted {
public:
    // NotFound for an identifier the profile does not list.
    static Result Create(const AdapterId* adapter, Ref<DirectDraw>& directDraw);
    ~DirectDraw() override;

    // Normal shares the desktop with other windows; exclusive (with full screen) may set display modes and make
    // flip chains. The window must outlive every object of the layer that draws into it.
    Result SetCooperativeLevel(window::GlWindow* window, uint32_t flags);
    Result TestCooperativeLevel() const;
    Result GetCaps(DriverCaps* hardware, DriverCaps* emulation) const;
    Result GetAvailableVidMem(const SurfaceCaps& caps, uint32_t* total, uint32_t* free) const;

    // The exclusive modes that pass `filter` (its width, height, pixel format bit count and refresh rate, as its
    // flags give them).
    Result EnumDisplayModes(uint32_t flags, const SurfaceDesc* filter, const DisplayModeCallback& callback) const;
    Result GetDisplayMode(SurfaceDesc& mode) const;
    Result SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate, uint32_t flags);
    Result RestoreDisplayMode();

    Result CreateSurface(const SurfaceDesc& desc, Ref<Surface>& surface);
    Result CreatePalette(uint32_t flags, std::span<const PaletteEntry> entries, Ref<Palette>& palette);
    Result CreateClipper(uint32_t flags, Ref<Clipper>& clipper);
    // Existing surfaces (with DoesExist) or the formats that could be created (with CanBeCreated and Match).
    Result EnumSurfaces(uint32_t flags, const SurfaceDesc* filter, const SurfaceCallback& callback);
    Result RestoreAllSurfaces();

    window::GlWindow* Window() const { return window_; }
    bool IsExclusive() const { return (cooperativeFlags_ & CooperativeFlag::Exclusive) != 0; }

    // What the gamma control of the primary surface reads and writes.
    const GammaRamp& Gamma() const { return gamma_; }
    void SetGamma(const GammaRamp& ramp) { gamma_ = ramp; }

private:
    friend class Surface;

    explicit DirectDraw(const AdapterEntry& adapter);
    DisplayModeSize CurrentMode() const;
    void Register(Surface* surface) { surfaces_.push_back(surface); }
    void Unregister(Surface* surface);
    // A destination on the primary surface given in screen coordinates, moved onto the window's picture.
    Rect ScreenToPrimary(const Rect& rect) const;
    void Present(window::GpuName texture, bool verticalSync);
    Result EnumCreatable(const SurfaceDesc& filter, const SurfaceCallback& callback) const;

    AdapterEntry adapter_;
    window::GlWindow* window_ = nullptr;
    // The window's own logical size, which the desktop mode stands for.
    window::PixelSize windowSize_;
    uint32_t cooperativeFlags_ = 0;
    std::optional<DisplayModeSize> mode_;
    GammaRamp gamma_ = GammaRamp::Identity();
    std::vector<Surface*> surfaces_;
    std::unique_ptr<Presenter> presenter_;
    bool presenterFailed_ = false;
};

} // namespace platform::ddraw
