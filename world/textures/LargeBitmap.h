#pragma once

#include <cstdint>
#include <vector>

class ManagedTexture;
class TextureManager;

namespace platform::d3d {
class Device;
}

// A picture too large for one texture, cut into textures of at most 256 x 256 pixels and drawn as screen quads.
// Nothing draws one in play.
class LargeBitmap {
public:
    static constexpr std::int32_t kTileSide = 256;

    explicit LargeBitmap(TextureManager& manager) : manager_(manager) {}
    ~LargeBitmap();
    LargeBitmap(const LargeBitmap&) = delete;
    LargeBitmap& operator=(const LargeBitmap&) = delete;

    // The picture found through the texture folders; false when it is missing or broken, or a tile cannot be made.
    bool Load(const char* name);
    // Draws the picture with its top-left corner at (`left`, `top`) and the opacity (0 to 1), cut to the rectangle
    // from (`clipLeft`, `clipTop`) to (`clipRight`, `clipBottom`); a tile whose cut size is below 0.1 of a pixel
    // either way is left out. The quads draw on the device's present states for the 2D layer's quads.
    void Draw(platform::d3d::Device& device, float left, float top, float opacity, float clipLeft, float clipTop,
              float clipRight, float clipBottom) const;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t TileCount() const { return static_cast<std::int32_t>(tiles_.size()); }

private:
    struct Tile {
        ManagedTexture* texture;
        std::int32_t x;
        std::int32_t y;
        std::int32_t width;
        std::int32_t height;
    };

    void Release();

    TextureManager& manager_;
    std::vector<Tile> tiles_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};
