/*
 * Keeps a surface's pixels in system memory, in an OpenGL image, or in both, and moves them
 * between the two as calls need. Code that touches pixels on the processor calls Pull to fetch
 * current ones, works through View, and calls Push to send the changed area back; Lock and Unlock
 * split that sequence across two calls. Texture levels share one MipTexture, which is refreshed
 * from memory when a level is stale or its palette has changed. Blits to the primary surface end
 * by presenting it, while Flip presents the back buffer.
 */
#include "platform/ddraw/Surface.h"

#include "platform/ddraw/BlitPlan.h"
#include "platform/ddraw/Blitter.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/GpuImage.h"
#include "platform/ddraw/MipTexture.h"
#include "platform/ddraw/PixelCodec.h"

#include <algorithm>
#include <limits>

namespace platform::ddraw {
namespace {

// Each level is described as the head of the chain below it: with 4 levels, level 0 reports a
// mipMapCount of 4 and level 3 reports 1. Width, height and pitch are the level's own, while pixel
// format and colour key come from the shared plan.
SurfaceDesc DescribeLevel(const SurfacePlan& plan, uint32_t level, int32_t width, int32_t height) {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps | DescFlag::Width | DescFlag::Height | DescFlag::Pitch | DescFlag::PixelFormat;
    desc.width = static_cast<uint32_t>(width);
    desc.height = static_cast<uint32_t>(height);
    desc.pitch = static_cast<int32_t>(PitchFor(plan.layout, desc.width));
    desc.pixelFormat = FormatOf(plan.layout);
    desc.caps = plan.caps;
    if (plan.levels > 1) {
        desc.flags |= DescFlag::MipMapCount;
        desc.mipMapCount = plan.levels - level;
        if (level > 0) {
            desc.caps.caps2 |= SurfaceCap2::MipMapSubLevel;
        }
    }
    if (plan.flipChain) {
        desc.flags |= DescFlag::BackBufferCount;
        desc.backBufferCount = 1;
    }
    if (plan.sourceColorKey) {
        desc.flags |= DescFlag::SourceColorKey;
        desc.sourceColorKey = *plan.sourceColorKey;
    }
    if (plan.textureStage != 0) {
        desc.flags |= DescFlag::TextureStage;
        desc.textureStage = plan.textureStage;
    }
    return desc;
}

// The back buffer of a flip chain: a render target of the screen's size and layout.
SurfacePlan BackBufferPlan(const SurfacePlan& primary) {
    SurfacePlan plan = primary;
    plan.kind = SurfaceKind::RenderTarget;
    // Cleared so that the back buffer's description does not claim a back buffer of its own. The
    // caps are then rebuilt from nothing, so no cap of the primary carries over.
    plan.flipChain = false;
    plan.caps = {};
    plan.caps.caps = SurfaceCap::BackBuffer | SurfaceCap::Flip | SurfaceCap::Complex | SurfaceCap::Device3D |
                     SurfaceCap::VideoMemory | SurfaceCap::LocalVideoMemory;
    return plan;
}

} // namespace

// Each level halves the size of the one above, but never below 1: an 8 by 2 plan at level 2 gives
// 2 by 1. The description is made in the body because it needs the final width and height.
Surface::Surface(DirectDraw& owner, const SurfacePlan& plan, uint32_t level)
    : owner_(owner), kind_(plan.kind), layout_(plan.layout),
      width_(std::max(1, static_cast<int32_t>(plan.width) >> level)),
      height_(std::max(1, static_cast<int32_t>(plan.height) >> level)), level_(level) {
    desc_ = DescribeLevel(plan, level, width_, height_);
    // The surface holds its owner by a counted reference, which the destructor gives back, so the
    // owner outlives every surface registered with it.
    owner_.AddRef();
    owner_.Register(this);
}

Surface::~Surface() {
    // The texture is shared between levels and may live on after this one, so the level takes
    // itself out.
    if (texture_) {
        texture_->Leave(level_);
    }
    // Unregistering comes first because the release may drop the last reference and destroy the
    // owner.
    owner_.Unregister(this);
    owner_.Release();
}

// Builds the top surface, then its mip levels or back buffer, each with storage of its own. A
// level holds a reference to the next, so keeping the top keeps the whole chain. On failure the
// local references release what was built so far, and `surface` is assigned only after everything
// has succeeded.
Result Surface::Create(DirectDraw& owner, const SurfacePlan& plan, Ref<Surface>& surface) {
    const bool inOpenGl = owner.Window() != nullptr;
    // Adopt takes over the reference a new object is born with; the sharing constructor would add
    // a second one that nobody releases.
    Ref<Surface> top = Ref<Surface>::Adopt(new Surface(owner, plan, 0));
    if (const Result result = top->MakeStorage(inOpenGl); Failed(result)) {
        return result;
    }
    if (plan.kind == SurfaceKind::Texture) {
        top->texture_ = std::make_shared<MipTexture>(top->width_, top->height_, plan.levels);
        top->texture_->Join(0, top.Get());
    }
    Surface* above = top.Get();
    for (uint32_t level = 1; level < plan.levels; ++level) {
        Ref<Surface> next = Ref<Surface>::Adopt(new Surface(owner, plan, level));
        if (const Result result = next->MakeStorage(inOpenGl); Failed(result)) {
            return result;
        }
        // All levels share the top's texture object, so that one OpenGL name covers the chain.
        next->texture_ = top->texture_;
        next->texture_->Join(level, next.Get());
        above->nextLevel_ = next;
        above = next.Get();
    }
    if (plan.flipChain) {
        Ref<Surface> back = Ref<Surface>::Adopt(new Surface(owner, BackBufferPlan(plan), 0));
        if (const Result result = back->MakeStorage(inOpenGl); Failed(result)) {
            return result;
        }
        top->backBuffer_ = back;
    }
    surface = top;
    return Results::Ok;
}

// Screen, render target and depth surfaces get an OpenGL image when the owner has a window at
// creation; all others, textures included, start in memory. A surface with an image gets memory
// only when View is first called for it.
Result Surface::MakeStorage(bool inOpenGl) {
    const bool wantsOpenGl =
        kind_ == SurfaceKind::Primary || kind_ == SurfaceKind::RenderTarget || kind_ == SurfaceKind::Depth;
    if (inOpenGl && wantsOpenGl) {
        gpu_ = GpuImage::Create(width_, height_, layout_);
        return gpu_ ? Results::Ok : Results::OutOfMemory;
    }
    // Called for its side effect: it allocates the zeroed pixel memory now instead of at first
    // use.
    View();
    return Results::Ok;
}

// Size and pitch are at least 1 and 4, so empty memory can only mean that it was not allocated
// yet. For a surface with an OpenGL image the bytes may be out of date unless Pull has just
// fetched the area.
PixelView Surface::View() {
    if (memory_.empty()) {
        memory_.assign(static_cast<size_t>(desc_.pitch) * static_cast<size_t>(height_), 0);
    }
    const Palette* palette = palette_.Get();
    // A lower mip level without a palette borrows that of level 0, so setting one on the top
    // surface serves the whole chain.
    if (palette == nullptr && texture_ && level_ > 0 && texture_->Level(0) != nullptr) {
        palette = texture_->Level(0)->palette_.Get();
    }
    return {memory_.data(), desc_.pitch, width_, height_, layout_, palette};
}

// Does nothing for a surface that lives in memory, whose bytes are already the current ones.
void Surface::Pull(const Rect& rect) {
    if (gpu_) {
        gpu_->Read(View(), rect);
    }
}

void Surface::Push(const Rect& rect) {
    if (gpu_) {
        gpu_->Write(View(), rect);
        return;
    }
    // Without an OpenGL image, memory holds the real pixels, and only the texture made from them
    // goes stale. The flag covers the whole level, so `rect` does not limit the later upload.
    textureCurrent_ = false;
    // A texture that was bound before is bound again soon: it goes up now rather than in the middle of drawing.
    if (texture_ && texture_->Name() != 0) {
        UploadTextureLevels();
    }
}

// Walks the whole chain, whichever level it is called on, and uploads just the levels that are
// stale.
void Surface::UploadTextureLevels() {
    for (uint32_t level = 0; level < texture_->LevelCount(); ++level) {
        Surface* surface = texture_->Level(level);
        if (surface == nullptr) {
            continue;
        }
        const PixelView view = surface->View();
        // A palette can be replaced by another or edited in place; the pointer shows the first and
        // the version the second. Either changes the colours of an uploaded level although its
        // indices are the same.
        const bool paletteChanged =
            view.palette != surface->uploadedPalette_ ||
            (view.palette != nullptr && view.palette->Version() != surface->uploadedPaletteVersion_);
        if (surface->textureCurrent_ && !paletteChanged) {
            continue;
        }
        texture_->Upload(level, view);
        surface->textureCurrent_ = true;
        surface->uploadedPalette_ = view.palette;
        surface->uploadedPaletteVersion_ = view.palette != nullptr ? view.palette->Version() : 0;
    }
}

window::GpuName Surface::GlTexture() {
    if (gpu_) {
        return gpu_->Texture();
    }
    if (!texture_) {
        return 0;
    }
    // Uploading comes before the name is read, so the caller gets a texture that is up to date.
    UploadTextureLevels();
    return texture_->Name();
}

// Gives 0 for depth surfaces and for those without an image. OpenGL uses 0 for the window's own
// framebuffer, so callers must test for it before binding.
window::GpuName Surface::GlFramebuffer() const {
    return gpu_ && kind_ != SurfaceKind::Depth ? gpu_->Framebuffer() : 0;
}

Result Surface::GetSurfaceDesc(SurfaceDesc& desc) const {
    // The stored description carries no pixel address; Lock puts that into the caller's copy
    // alone.
    desc = desc_;
    return Results::Ok;
}

Result Surface::GetPixelFormat(PixelFormat& format) const {
    format = desc_.pixelFormat;
    return Results::Ok;
}

Result Surface::GetCaps(SurfaceCaps& caps) const {
    caps = desc_.caps;
    return Results::Ok;
}

// A null rectangle means the whole surface. A given one must be non-empty and lie fully inside,
// since Lock hands out a raw address; the blits clip theirs instead.
Result Surface::CheckRect(const Rect* rect, Rect& checked) const {
    if (rect == nullptr) {
        checked = Bounds();
        return Results::Ok;
    }
    if (rect->IsEmpty() || rect->left < 0 || rect->top < 0 || rect->right > width_ || rect->bottom > height_) {
        return Results::InvalidRect;
    }
    checked = *rect;
    return Results::Ok;
}

Result Surface::Lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) {
    if (kind_ == SurfaceKind::Primary) {
        return Results::Unsupported;
    }
    if (locked_ || CurrentAdapterProfile().locksRefused) {
        return Results::SurfaceBusy;
    }
    Rect area;
    if (const Result result = CheckRect(rect, area); Failed(result)) {
        return result;
    }
    // Write-only callers may still leave pixels as they were, so only a discard may skip reading them back.
    if ((flags & LockFlag::DiscardContents) == 0) {
        // After a discarding lock the memory may hold old pixels, and Unlock sends the whole area
        // back, so such a caller must write every pixel of it.
        Pull(area);
    }
    const PixelView view = View();
    desc = desc_;
    // For 4-bit pixels the division rounds down to the shared byte: left 5 gives 20 / 8 = 2, and
    // pixel 5 is the high nibble of that byte.
    desc.surface = view.Row(area.top) + static_cast<size_t>(area.left) * BitsPerPixel(layout_) / 8;
    locked_ = true;
    // Area and flags are kept for Unlock, which ignores the rectangle passed to it. One pair is
    // enough because a second lock is refused.
    lockRect_ = area;
    lockFlags_ = flags;
    return Results::Ok;
}

Result Surface::Unlock(const Rect*) {
    if (!locked_) {
        return Results::NotLocked;
    }
    locked_ = false;
    if ((lockFlags_ & LockFlag::ReadOnly) == 0) {
        Push(lockRect_);
    }
    return Results::Ok;
}

// Either fills `dest` or copies from `source`, depending on the flags; a fill never uses `source`,
// though a locked one still makes the call fail. Empty rectangles succeed without drawing, while
// inverted ones are refused.
Result Surface::Blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags, const BltFx* fx) {
    if (locked_ || (source != nullptr && source->locked_)) {
        return Results::SurfaceBusy;
    }
    Rect dest = destRect != nullptr ? *destRect : Bounds();
    // Only a rectangle from the caller is in screen coordinates; Bounds is already in the
    // surface's own.
    if (destRect != nullptr && kind_ == SurfaceKind::Primary) {
        dest = owner_.ScreenToPrimary(dest);
    }
    if (dest.IsInverted()) {
        return Results::InvalidRect;
    }
    Result result = Results::Ok;
    if ((flags & (BltFlag::ColorFill | BltFlag::DepthFill)) != 0) {
        if (fx == nullptr) {
            return Results::InvalidParams;
        }
        result = Fill(dest, flags, *fx);
    } else {
        if (source == nullptr) {
            return Results::InvalidParams;
        }
        std::optional<ColorKey> key;
        // The key in `fx` wins when both key flags are set, and then the source needs no key of
        // its own.
        if ((flags & BltFlag::KeySourceOverride) != 0) {
            if (fx == nullptr) {
                return Results::InvalidParams;
            }
            key = fx->sourceColorKey;
        } else if ((flags & BltFlag::KeySource) != 0) {
            if ((source->desc_.flags & DescFlag::SourceColorKey) == 0) {
                return Results::NoColorKey;
            }
            key = source->desc_.sourceColorKey;
        }
        const Rect from = sourceRect != nullptr ? *sourceRect : source->Bounds();
        if (from.IsInverted()) {
            return Results::InvalidRect;
        }
        result = Copy(dest, *source, from, key);
    }
    // Also presents when clipping left nothing to draw, since that counts as success.
    if (Succeeded(result) && kind_ == SurfaceKind::Primary) {
        PresentScreen();
    }
    return result;
}

// Copies without scaling, the destination taking its size from the source rectangle. A negative x
// or y is allowed, and Copy clips the part outside.
Result Surface::BltFast(int32_t x, int32_t y, Surface* source, const Rect* sourceRect, uint32_t flags) {
    if (source == nullptr) {
        return Results::InvalidParams;
    }
    if (locked_ || source->locked_) {
        return Results::SurfaceBusy;
    }
    const Rect from = sourceRect != nullptr ? *sourceRect : source->Bounds();
    if (from.IsInverted()) {
        return Results::InvalidRect;
    }
    // The far edges are summed in 64 bits before the 32-bit rectangle is made: x 2147483600 with
    // width 100 gives 2147483700, past the highest 2147483647, and is refused.
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    if (int64_t{x} + from.Width() > kHighest || int64_t{y} + from.Height() > kHighest) {
        return Results::InvalidRect;
    }
    Rect dest{x, y, x + from.Width(), y + from.Height()};
    if (kind_ == SurfaceKind::Primary) {
        dest = owner_.ScreenToPrimary(dest);
    }
    std::optional<ColorKey> key;
    if ((flags & BltFastFlag::SourceColorKey) != 0) {
        if ((source->desc_.flags & DescFlag::SourceColorKey) == 0) {
            return Results::NoColorKey;
        }
        key = source->desc_.sourceColorKey;
    }
    const Result result = Copy(dest, *source, from, key);
    if (Succeeded(result) && kind_ == SurfaceKind::Primary) {
        PresentScreen();
    }
    return result;
}

Result Surface::Fill(const Rect& dest, uint32_t flags, const BltFx& fx) {
    const bool colour = (flags & BltFlag::ColorFill) != 0;
    const bool depth = (flags & BltFlag::DepthFill) != 0;
    // Exactly one kind of fill must be asked for, and it must suit the layout. A colour fill on
    // D16 has both sides of the second test true and fails; a depth fill there has false against
    // true and passes.
    if (colour == depth || colour == IsDepth(layout_)) {
        return Results::InvalidParams;
    }
    const Rect area = Intersect(dest, Bounds());
    if (area.IsEmpty()) {
        return Results::Ok;
    }
    // The image is filled directly, with no trip through memory, so the raw fill value must first
    // become ARGB.
    if (colour && gpu_) {
        gpu_->FillColour(area, ToArgb(fx.fillColor, layout_));
        return Results::Ok;
    }
    // Depth bits outside the mask are dropped: on X8D24, 0xFF123456 is stored as 0x123456. No Pull
    // is needed first because every pixel of the area is overwritten.
    const uint32_t value = colour ? fx.fillColor : fx.fillDepth & FormatOf(layout_).depthMask;
    FillPixels(View(), area, value);
    Push(area);
    return Results::Ok;
}

Result Surface::Copy(const Rect& dest, Surface& source, const Rect& sourceRect, const std::optional<ColorKey>& key) {
    if (source.kind_ == SurfaceKind::Primary || !CanConvert(source.layout_, layout_)) {
        return Results::Unsupported;
    }
    if (dest.IsEmpty() || sourceRect.IsEmpty()) {
        return Results::Ok;
    }
    // The plan is clipped against both surfaces, so the bounds taken from it below are what is
    // really written and read, not what the caller asked for.
    const BlitPlan plan = PlanBlit(dest, Bounds(), sourceRect, source.Bounds());
    if (plan.IsEmpty()) {
        return Results::Ok;
    }
    const Rect written = plan.DestBounds();
    const Rect read = plan.SourceBounds();
    const bool unscaled = written.Width() == read.Width() && written.Height() == read.Height();
    // The direct image copy is taken only for plain, same-size copies between different colour
    // surfaces of equal layout. Keys, scaling, conversion, depth and copies within one surface go
    // through memory.
    if (gpu_ && source.gpu_ && !key && unscaled && layout_ == source.layout_ && !IsDepth(layout_) && &source != this) {
        gpu_->CopyFrom(*source.gpu_, read, written.left, written.top);
        return Results::Ok;
    }
    source.Pull(read);
    // Keyed pixels leave the destination as it was, so it must be current first.
    if (key) {
        Pull(written);
    }
    CopyPixels(View(), source.View(), plan, key);
    Push(written);
    return Results::Ok;
}

// Passes false where Flip passes true unless NoVSync is set, so a blit to the screen does not ask
// to wait for the blank. A primary surface held in memory shows nothing.
void Surface::PresentScreen() {
    if (gpu_) {
        owner_.Present(gpu_->Texture(), false);
    }
}

// Presents the back buffer's texture without exchanging the two surfaces: the caller's back buffer
// stays the same object and the primary's own image is not changed. A null target means the
// attached back buffer.
Result Surface::Flip(Surface* target, uint32_t flags) {
    if (kind_ != SurfaceKind::Primary || !backBuffer_) {
        return Results::NotFlippable;
    }
    if (target != nullptr && target != backBuffer_.Get()) {
        return Results::InvalidParams;
    }
    if (backBuffer_->locked_) {
        return Results::SurfaceBusy;
    }
    if (backBuffer_->gpu_) {
        owner_.Present(backBuffer_->gpu_->Texture(), (flags & FlipFlag::NoVSync) == 0);
    }
    return Results::Ok;
}

// Flip presents before it returns, so there is no pending flip to report.
Result Surface::GetFlipStatus(uint32_t) const {
    return Results::Ok;
}

Result Surface::IsLost() const {
    return Results::Ok;
}

Result Surface::Restore() {
    return Results::Ok;
}

// Returns the first of back buffer, next mip level and depth surface that has all the requested
// caps; only the first caps word is compared. Repeating the call on each result walks down a mip
// chain. When none fits, `attached` is left empty.
Result Surface::GetAttachedSurface(const SurfaceCaps& caps, Ref<Surface>& attached) const {
    attached.Reset();
    for (const Ref<Surface>* candidate : {&backBuffer_, &nextLevel_, &depth_}) {
        if (*candidate && ((*candidate)->desc_.caps.caps & caps.caps) == caps.caps) {
            attached = *candidate;
            return Results::Ok;
        }
    }
    return Results::NotFound;
}

Result Surface::AddAttachedSurface(Surface* surface) {
    if (surface == nullptr || &surface->owner_ != &owner_) {
        return Results::InvalidParams;
    }
    // Tested before the general refusal below, so that attaching the same depth surface twice is
    // told apart from attaching a second one.
    if (surface == depth_.Get()) {
        return Results::AlreadyAttached;
    }
    if (surface->kind_ != SurfaceKind::Depth || kind_ == SurfaceKind::Depth || kind_ == SurfaceKind::Primary ||
        depth_) {
        return Results::CannotAttach;
    }
    depth_ = Ref<Surface>(surface);
    // The images are joined only when both surfaces have one; otherwise the attachment is just the
    // counted reference.
    if (gpu_ && surface->gpu_) {
        gpu_->AttachDepth(surface->gpu_.get());
    }
    return Results::Ok;
}

Result Surface::DeleteAttachedSurface(uint32_t flags, Surface* surface) {
    if (flags != 0) {
        return Results::InvalidParams;
    }
    // A null surface stands for whichever depth surface is attached.
    if (!depth_ || (surface != nullptr && surface != depth_.Get())) {
        return Results::NotAttached;
    }
    // The image is detached before the reference goes, because the release may destroy the depth
    // surface and its image.
    if (gpu_) {
        gpu_->AttachDepth(nullptr);
    }
    depth_.Reset();
    return Results::Ok;
}

Result Surface::SetColorKey(uint32_t flags, const ColorKey* key) {
    if (flags != ColorKeyFlag::SourceBlt) {
        return Results::Unsupported;
    }
    // A null key removes the stored one, after which Blt with KeySource and BltFast with
    // SourceColorKey give NoColorKey.
    if (key == nullptr) {
        desc_.flags &= ~DescFlag::SourceColorKey;
        desc_.sourceColorKey = {};
        return Results::Ok;
    }
    desc_.flags |= DescFlag::SourceColorKey;
    desc_.sourceColorKey = *key;
    return Results::Ok;
}

Result Surface::GetColorKey(uint32_t flags, ColorKey& key) const {
    if (flags != ColorKeyFlag::SourceBlt) {
        return Results::Unsupported;
    }
    if ((desc_.flags & DescFlag::SourceColorKey) == 0) {
        return Results::NoColorKey;
    }
    key = desc_.sourceColorKey;
    return Results::Ok;
}

Result Surface::SetPalette(Palette* palette) {
    if (!IsPalettised(layout_)) {
        return Results::InvalidPixelFormat;
    }
    // The palette must have an entry for every index a pixel can hold, 16 for 4 bits and 256 for
    // 8; null takes the palette away.
    if (palette != nullptr && palette->Size() != (layout_ == PixelLayout::P4 ? 16u : 256u)) {
        return Results::InvalidParams;
    }
    // Nothing is uploaded here: UploadTextureLevels notices the different palette the next time it
    // runs.
    palette_ = Ref<Palette>(palette);
    return Results::Ok;
}

Result Surface::GetPalette(Ref<Palette>& palette) const {
    // Assigned even when there is no palette, so the caller's old reference is released and left
    // empty.
    palette = palette_;
    return palette_ ? Results::Ok : Results::NoPalette;
}

Result Surface::SetClipper(Clipper* clipper) {
    clipper_ = Ref<Clipper>(clipper);
    return Results::Ok;
}

Result Surface::GetClipper(Ref<Clipper>& clipper) const {
    clipper = clipper_;
    return clipper_ ? Results::Ok : Results::NotFound;
}

Result Surface::GetDDInterface(Ref<DirectDraw>& directDraw) const {
    directDraw = Ref<DirectDraw>(&owner_);
    return Results::Ok;
}

Result Surface::GetGammaControl(Ref<GammaControl>& control) {
    // Only the primary surface offers gamma control; for others the caller's reference is cleared
    // as well.
    if (kind_ != SurfaceKind::Primary) {
        control.Reset();
        return Results::NoInterface;
    }
    control = GammaControl::Create(owner_);
    return Results::Ok;
}

} // namespace platform::ddraw
