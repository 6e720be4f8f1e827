/*
 * Cuts a picture into textures of limited size and draws them side by side as clipped screen
 * quads. Load fills the tile list and Draw walks it, placing each tile by the pixel offset it had
 * in the picture. The textures belong to the texture manager, so each one is handed back through
 * Release, and the manager must outlive the bitmap.
 */
#include "world/textures/LargeBitmap.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "util/2d/QuadDraw.h"
#include "util/2d/ScreenVertex.h"
#include "world/textures/TextureManager.h"
#include "world/textures/TexturePicture.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kSmallest = 0.1f;
constexpr float kFullChannel = 255.0f;

} // namespace

LargeBitmap::~LargeBitmap() {
    Release();
}

// Also empties the bitmap before a new load and after a failed one, so the sizes are 0 whenever
// there are no tiles to match them.
void LargeBitmap::Release() {
    for (const Tile& tile : tiles_) {
        manager_.Release(tile.texture);
    }
    tiles_.clear();
    width_ = 0;
    height_ = 0;
}

bool LargeBitmap::Load(const char* name) {
    Release();
    std::string path;
    TexturePicture picture;
    if (!manager_.FindTextureFile(name, path) || !ReadTexturePicture(path.c_str(), picture)) {
        return false;
    }
    // The picture's own copy: the next picture read may reuse its buffer.
    const std::vector<std::uint32_t> pixels(picture.pixels.begin(), picture.pixels.end());
    // A picture of 600 x 300 gives columns 256, 256 and 88 wide and rows 256 and 44 high, so six
    // tiles.
    for (std::int32_t y = 0; y < picture.height; y += kTileSide) {
        for (std::int32_t x = 0; x < picture.width; x += kTileSide) {
            const std::int32_t width = std::min(kTileSide, picture.width - x);
            const std::int32_t height = std::min(kTileSide, picture.height - y);
            const std::uint32_t* corner =
                pixels.data() + static_cast<std::ptrdiff_t>(y) * picture.width + static_cast<std::ptrdiff_t>(x);
            // The corner points into the whole picture, so the picture's width goes along as the
            // step from one row to the next.
            ManagedTexture* texture =
                manager_.MakeTextureFromArray(corner, width, height, picture.width, width, height, 0);
            // One missing tile fails the whole load, which lets Draw use every tile's texture
            // without a null check.
            if (texture == nullptr) {
                Release();
                return false;
            }
            tiles_.push_back({texture, x, y, width, height});
        }
    }
    width_ = picture.width;
    height_ = picture.height;
    return true;
}

void LargeBitmap::Draw(platform::d3d::Device& device, float left, float top, float opacity, float clipLeft,
                       float clipTop, float clipRight, float clipBottom) const {
    const QN_Util::QuadDrawStates states(device, false, true);
    // The fraction is dropped, so an opacity of 0.5 gives an alpha of 127. White leaves the
    // picture's colours as they are when the two are multiplied.
    const std::uint32_t diffuse =
        QN_Util::PackDiffuse(static_cast<std::int32_t>(std::clamp(opacity, 0.0f, 1.0f) * kFullChannel), 255, 255, 255);
    for (const Tile& tile : tiles_) {
        const float x0 = left + static_cast<float>(tile.x);
        const float y0 = top + static_cast<float>(tile.y);
        const float width = static_cast<float>(tile.width);
        const float height = static_cast<float>(tile.height);
        const float cutLeft = std::max(x0, clipLeft);
        const float cutTop = std::max(y0, clipTop);
        const float cutRight = std::min(x0 + width, clipRight);
        const float cutBottom = std::min(y0 + height, clipBottom);
        // A tile wholly outside the clip rectangle has a negative cut size, so this test drops it
        // as well.
        if (cutRight - cutLeft < kSmallest || cutBottom - cutTop < kSmallest) {
            continue;
        }
        // The texture is cut in step with the quad, so clipping does not squeeze the picture: a
        // 256-wide tile at 100, clipped at 164, starts at u = 0.25.
        const float u0 = (cutLeft - x0) / width;
        const float v0 = (cutTop - y0) / height;
        const float u1 = (cutRight - x0) / width;
        const float v1 = (cutBottom - y0) / height;
        // The shift comes after the texture coordinates are worked out, so that it moves only the
        // corners and texels line up with pixels.
        const float l = cutLeft - QN_Util::kPixelCentre;
        const float t = cutTop - QN_Util::kPixelCentre;
        const float r = cutRight - QN_Util::kPixelCentre;
        const float b = cutBottom - QN_Util::kPixelCentre;
        const QN_Util::ScreenVertex corners[QN_Util::kQuadCornerCount] = {
            {l, t, QN_Util::kQuadDepth, QN_Util::kQuadRecipW, diffuse, u0, v0},
            {r, t, QN_Util::kQuadDepth, QN_Util::kQuadRecipW, diffuse, u1, v0},
            {l, b, QN_Util::kQuadDepth, QN_Util::kQuadRecipW, diffuse, u0, v1},
            {r, b, QN_Util::kQuadDepth, QN_Util::kQuadRecipW, diffuse, u1, v1}};
        device.SetTexture(QN_Util::kQuadStage, tile.texture->surface.Get());
        device.DrawIndexedPrimitive(platform::d3d::PrimitiveType::TriangleList, QN_Util::kScreenVertexFormat, corners,
                                    QN_Util::kQuadCornerCount, QN_Util::kQuadIndices, QN_Util::kQuadIndexCount, 0);
    }
    device.SetTexture(QN_Util::kQuadStage, nullptr);
}
