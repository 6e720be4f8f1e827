/*
 * Backs the fake textures with real surfaces. MakeTexture creates a surface, wraps it together
 * with the RGB565 pixels, and fills it before the texture is handed on. The base class does the
 * loading, counting and releasing, so a failure at either step comes back as null and is not
 * counted as a load.
 */
#include "tests/world/support/SurfaceTextures.h"

#include "platform/ddraw/PixelCodec.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "util/2d/TextureSurface.h"

namespace worldtest {
namespace {

namespace ddraw = platform::ddraw;

// Holds the pixels twice: the base's RGB565 copy, which Write16 saves, and the surface, which has
// its own layout. Fill copies the first into the second and must run once the surface exists.
class SurfaceTexture : public FakeTexture {
public:
    SurfaceTexture(ddraw::Ref<ddraw::Surface> surface, std::int32_t width, std::int32_t height,
                   std::vector<std::uint16_t> pixels)
        : FakeTexture(width, height, std::move(pixels)), surface_(std::move(surface)) {}
    ddraw::Surface* Surface() override { return surface_.Get(); }

    // The pixels into the surface's own layout.
    bool Fill() {
        ddraw::SurfaceDesc desc;
        // A failed lock returns at once, as there is nothing to unlock.
        if (ddraw::Failed(surface_->Lock(nullptr, desc, 0))) {
            return false;
        }
        const auto layout = ddraw::LayoutOf(desc.pixelFormat);
        // An unrecognised format has no layout, so the loop copies nothing but the surface is
        // still unlocked below.
        for (std::int32_t y = 0; layout && y < Height(); ++y) {
            // Rows are stepped by the pitch in bytes, which may be more than the pixels of a row
            // take up.
            auto* row = static_cast<std::uint8_t*>(desc.surface) + static_cast<std::ptrdiff_t>(y) * desc.pitch;
            for (std::int32_t x = 0; x < Width(); ++x) {
                // Each pixel goes through ARGB, so the surface need not be RGB565 itself.
                const std::uint32_t argb =
                    ddraw::ToArgb(Pixels()[static_cast<std::size_t>(y * Width() + x)], ddraw::PixelLayout::R5G6B5);
                ddraw::WritePixel(row, x, *layout, ddraw::FromArgb(argb, *layout));
            }
        }
        surface_->Unlock(nullptr);
        return layout.has_value();
    }

private:
    ddraw::Ref<ddraw::Surface> surface_;
};

} // namespace

std::unique_ptr<FakeTexture> SurfaceTextures::MakeTexture(std::int32_t width, std::int32_t height,
                                                          std::vector<std::uint16_t> pixels) {
    ddraw::Ref<ddraw::Surface> surface = QN_Util::CreateTextureSurface({width, height, 0, QN_Util::kSingleLevel, true});
    if (!surface) {
        return nullptr;
    }
    auto texture = std::make_unique<SurfaceTexture>(std::move(surface), width, height, std::move(pixels));
    // When filling fails, the texture goes out of scope here and gives up its reference to the
    // surface.
    return texture->Fill() ? std::move(texture) : nullptr;
}

} // namespace worldtest
