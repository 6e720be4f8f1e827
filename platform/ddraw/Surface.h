#pragma once

#include "platform/ddraw/Clipper.h"
#include "platform/ddraw/GammaControl.h"
#include "platform/ddraw/Palette.h"
#include "platform/ddraw/PixelView.h"
#include "platform/ddraw/Rect.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Result.h"
#include "platform/ddraw/SurfaceDesc.h"
#include "platform/ddraw/SurfacePlan.h"
#include "platform/window/GpuName.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ddraw {

class DirectDraw;
class GpuImage;
class MipTexture;

struct LockFlag {
    static constexpr uint32_t Wait = 0x1;
    static constexpr uint32_t ReadOnly = 0x10;
    static constexpr uint32_t WriteOnly = 0x20;
    static constexpr uint32_t NoSysLock = 0x800;
    static constexpr uint32_t DiscardContents = 0x2000;
};

struct BltFlag {
    static constexpr uint32_t ColorFill = 0x400;
    static constexpr uint32_t KeySource = 0x8000;
    static constexpr uint32_t KeySourceOverride = 0x10000;
    static constexpr uint32_t Wait = 0x1000000;
    static constexpr uint32_t DepthFill = 0x2000000;
};

struct BltFastFlag {
    static constexpr uint32_t NoColorKey = 0x0;
    static constexpr uint32_t SourceColorKey = 0x1;
    static constexpr uint32_t Wait = 0x10;
};

struct FlipFlag {
    // Waits until the flip can be made (always at once here).
    static constexpr uint32_t Wait = 0x1;
    // Presents without waiting for the vertical blank.
    static constexpr uint32_t NoVSync = 0x8;
};

struct FlipStatusFlag {
    static constexpr uint32_t CanFlip = 0x1;
    static constexpr uint32_t IsFlipDone = 0x2;
};

struct ColorKeyFlag {
    static constexpr uint32_t SourceBlt = 0x8;
};

// What Blt fills with or keys on.
struct BltFx {
    // A raw pixel value of the destination's layout.
    uint32_t fillColor = 0;
    // A raw depth value of the destination's layout.
    uint32_t fillDepth = 0;
    ColorKey sourceColorKey;
};

// A surface: a picture of one pixel layout, with what is attached to it (back buffer, next mip level, depth
// buffer, palette, clipper).
//
// Pixels live where they are used. Plain surfaces and textures keep them in memory in their exact layout; a
// texture goes to OpenGL when the 3D device binds it, and again after each change (at once when it has been bound
// before). Back buffers, render targets and depth buffers live in OpenGL; a lock reads the locked rectangle back
// into memory and an unlock after writing sends it up again. Without a window (no OpenGL) every surface stays in
// memory and presenting does nothing.
class Surface : public RefCounted {
public:
    ~Surface() override;

    Result GetSurfaceDesc(SurfaceDesc& desc) const;
    Result GetPixelFormat(PixelFormat& format) const;
    Result GetCaps(SurfaceCaps& caps) const;

    // Locks `rect` (null: the whole surface) and describes it, with `desc.surface` at its top-left pixel. A
    // rectangle that is empty, inverted or not inside the surface is refused. One lock at a time.
    Result Lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags);
    Result Unlock(const Rect* rect);

    // Fills or copies onto `destRect` (null: the whole surface). A copy stretches `sourceRect` (null: the whole
    // source) over the destination; both rectangles are clipped to their surfaces, never written or read past.
    // Onto the primary surface of a window the destination is in screen coordinates, and the result shows at once.
    Result Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags, const BltFx* fx);
    // An unstretched copy with its top-left corner at (`x`, `y`).
    Result BltFast(int32_t x, int32_t y, Surface* source, const Rect* sourceRect, uint32_t flags);

    // Presents the back buffer of a flip chain. Its contents stay as they were, ready for the next frame.
    Result Flip(Surface* target, uint32_t flags);
    // Flips are done when Flip returns, and surfaces are never lost: these succeed.
    Result GetFlipStatus(uint32_t flags) const;
    Result IsLost() const;
    Result Restore();

    // The first attached surface (back buffer, next mip level, depth buffer, in that order) that has every bit of
    // `caps.caps`.
    Result GetAttachedSurface(const SurfaceCaps& caps, Ref<Surface>& attached) const;
    // Attaches a depth buffer to a colour surface.
    Result AddAttachedSurface(Surface* surface);
    // Detaches the depth buffer `surface` (null: whichever is attached).
    Result DeleteAttachedSurface(uint32_t flags, Surface* surface);

    // Sets or (with a null key) removes the source colour key.
    Result SetColorKey(uint32_t flags, const ColorKey* key);
    Result GetColorKey(uint32_t flags, ColorKey& key) const;
    // A palette of the surface's size (16 for 4-bit, 256 for 8-bit surfaces); null removes it.
    Result SetPalette(Palette* palette);
    Result GetPalette(Ref<Palette>& palette) const;
    Result SetClipper(Clipper* clipper);
    Result GetClipper(Ref<Clipper>& clipper) const;
    Result GetDDInterface(Ref<DirectDraw>& directDraw) const;
    // The gamma control of the screen; only the primary surface has one.
    Result GetGammaControl(Ref<GammaControl>& control);

    // What the 3D device needs.
    PixelLayout Layout() const { return layout_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool IsLocked() const { return locked_; }
    // The OpenGL texture to sample, brought up to date; 0 for surfaces that cannot be sampled.
    window::GpuName GlTexture();
    // The framebuffer to render into, stored top row first; 0 unless the surface is a render target in OpenGL.
    window::GpuName GlFramebuffer() const;
    Surface* AttachedDepth() const { return depth_.Get(); }

private:
    friend class DirectDraw;

    Surface(DirectDraw& owner, const SurfacePlan& plan, uint32_t level);
    // Makes the surface and what comes with it (back buffer, mip levels); fails when OpenGL cannot hold it.
    static Result Create(DirectDraw& owner, const SurfacePlan& plan, Ref<Surface>& surface);
    Result MakeStorage(bool inOpenGl);

    Rect Bounds() const { return {0, 0, width_, height_}; }
    PixelView View();
    // Brings the memory copy of `rect` up to date before it is read.
    void Pull(const Rect& rect);
    // Publishes the memory copy of `rect` after it was written.
    void Push(const Rect& rect);
    Result CheckRect(const Rect* rect, Rect& checked) const;
    Result Fill(const Rect& dest, uint32_t flags, const BltFx& fx);
    Result Copy(const Rect& dest, Surface& source, const Rect& sourceRect, const std::optional<ColorKey>& key);
    void PresentScreen();
    void UploadTextureLevels();

    DirectDraw& owner_;
    SurfaceDesc desc_;
    SurfaceKind kind_;
    PixelLayout layout_;
    int32_t width_;
    int32_t height_;
    uint32_t level_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<GpuImage> gpu_;
    std::shared_ptr<MipTexture> texture_;
    // What the texture last received from this level.
    bool textureCurrent_ = false;
    const Palette* uploadedPalette_ = nullptr;
    uint32_t uploadedPaletteVersion_ = 0;
    Ref<Surface> backBuffer_;
    Ref<Surface> nextLevel_;
    Ref<Surface> depth_;
    Ref<Palette> palette_;
    Ref<Clipper> clipper_;
    bool locked_ = false;
    Rect lockRect_;
    uint32_t lockFlags_ = 0;
};

} // namespace platform::ddraw
