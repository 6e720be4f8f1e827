#include "tests/world/support/SurfaceTextures.h"

#include "platform/ddraw/PixelCodec.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "util/2d/TextureSurface.h"
#include "world/file/WorldStreamFields.h"

#include <algorithm>

namespace worldtest {

namespace ddraw = platform::ddraw;

class SurfaceTextures::Texture : public WorldTexture {
public:
    Texture(ddraw::Ref<ddraw::Surface> surface, std::int32_t width, std::int32_t height)
        : surface_(std::move(surface)), width_(width), height_(height) {}
    ddraw::Surface* Surface() override { return surface_.Get(); }
    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }

    // RGB565 pixels, rows from the top, into the surface's own layout.
    bool Fill(const std::vector<std::uint16_t>& pixels) {
        ddraw::SurfaceDesc desc;
        if (ddraw::Failed(surface_->Lock(nullptr, desc, 0))) {
            return false;
        }
        const auto layout = ddraw::LayoutOf(desc.pixelFormat);
        for (std::int32_t y = 0; layout && y < height_; ++y) {
            auto* row = static_cast<std::uint8_t*>(desc.surface) + static_cast<std::ptrdiff_t>(y) * desc.pitch;
            for (std::int32_t x = 0; x < width_; ++x) {
                const std::uint32_t argb =
                    ddraw::ToArgb(pixels[static_cast<std::size_t>(y * width_ + x)], ddraw::PixelLayout::R5G6B5);
                ddraw::WritePixel(row, x, *layout, ddraw::FromArgb(argb, *layout));
            }
        }
        surface_->Unlock(nullptr);
        return layout.has_value();
    }

private:
    ddraw::Ref<ddraw::Surface> surface_;
    std::int32_t width_;
    std::int32_t height_;
};

SurfaceTextures::SurfaceTextures() = default;
SurfaceTextures::~SurfaceTextures() = default;

WorldTexture* SurfaceTextures::Load16GeneratedTexture(WorldStream& stream) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!ReadInt32(stream, width) || !ReadInt32(stream, height) || width <= 0 || height <= 0 ||
        2 * static_cast<std::int64_t>(width) * height > stream.BytesLeft()) {
        return nullptr;
    }
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint16_t& pixel : pixels) {
        ReadUint16(stream, pixel);
    }
    ddraw::Ref<ddraw::Surface> surface = QN_Util::CreateTextureSurface({width, height, 0, QN_Util::kSingleLevel, true});
    if (!surface) {
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(std::move(surface), width, height);
    if (!texture->Fill(pixels)) {
        return nullptr;
    }
    ++loads_;
    live_.push_back(std::move(texture));
    return live_.back().get();
}

WorldTexture* SurfaceTextures::Load(const std::string&, std::int32_t) {
    return nullptr;
}

void SurfaceTextures::Release(WorldTexture* texture) {
    std::erase_if(live_, [&](const auto& live) { return live.get() == texture; });
}

void SurfaceTextures::Write16(WorldTexture&, WorldStream&) {}

std::unique_ptr<WorldStream> SurfaceTextures::OpenWorldFile(const std::string& path) {
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : std::make_unique<MemoryWorldStream>(found->second, path);
}

} // namespace worldtest
