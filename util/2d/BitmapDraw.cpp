/*
 * Draws a bitmap's visible tiles as textured quads on the Direct3D device. Draw sets the quad
 * states, brings the tile corners up to date if the bitmap is dirty, narrows the viewport to the
 * clip rectangle if there is one, and issues one indexed draw per tile before putting the viewport
 * back. Colour and alpha are packed anew on each draw, so only changes to the rectangles or the
 * rotation depend on the dirty flag.
 */
#include "engine/core/device/driver/D3D7Device.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "util/2d/Bitmap.h"
#include "util/2d/QuadDraw.h"
#include "util/2d/ScreenVertex.h"

#include <algorithm>
#include <array>

namespace QN_Util {
namespace {

using namespace platform::d3d;

// The full depth range, so a clip rectangle limits only x and y.
constexpr float kViewportMinZ = 0.0f;
constexpr float kViewportMaxZ = 1.0f;
constexpr std::uint32_t kNoDrawFlags = 0;
// The diffuse colour's alpha, from 0 to 1 onto 0 to 255.
constexpr float kAlphaMax = 255.0f;
// The bitmap's tint leaves the colour arguments as the engine set them.
constexpr bool kDiffuseTimesTexture = false;

// Alpha is clamped first and its fraction dropped, so 0.5 becomes 127; the colours are passed on
// as they are.
std::uint32_t DiffuseOf(float alpha, std::int32_t red, std::int32_t green, std::int32_t blue) {
    return PackDiffuse(static_cast<std::int32_t>(std::clamp(alpha, 0.0f, 1.0f) * kAlphaMax), red, green, blue);
}

// The tile's quad with the bitmap's colour.
std::array<ScreenVertex, BitmapTile::CornerCount> QuadOf(const BitmapTile& tile, std::uint32_t diffuse) {
    const auto corner = [&](BitmapTile::Corner which, float u, float v) {
        return ScreenVertex{tile.corners[which].x - kPixelCentre,
                            tile.corners[which].y - kPixelCentre,
                            kQuadDepth,
                            kQuadRecipW,
                            diffuse,
                            u,
                            v};
    };
    // kQuadIndices picks vertices by position, so this order must stay that of BitmapTile::Corner.
    return {corner(BitmapTile::TopLeft, tile.uLeft, tile.vTop), corner(BitmapTile::TopRight, tile.uRight, tile.vTop),
            corner(BitmapTile::BottomLeft, tile.uLeft, tile.vBottom),
            corner(BitmapTile::BottomRight, tile.uRight, tile.vBottom)};
}

} // namespace

void Bitmap::Draw(std::int32_t filter) {
    if (!loaded) {
        return;
    }
    Device* device = engine::D3D7GetDevice();
    if (device == nullptr) {
        return;
    }
    // Only the lowest bit of filter counts: 3 is linear, 2 is point.
    const QuadDrawStates states(*device, (filter & Bitmap::kFilterLinear) != 0, kDiffuseTimesTexture);
    const std::uint32_t diffuse = DiffuseOf(alpha, red, green, blue);
    // Must come before the loop, which reads the visibility and corners this sets.
    if (dirty) {
        RecomputeQuads();
    }
    const bool clipped = clip != kNoClip;
    Viewport savedViewport;
    if (clipped) {
        device->GetViewport(savedViewport);
        // A viewport takes a size, not a far corner: clip {10, 20, 110, 70} becomes 100 x 50 at
        // 10, 20.
        device->SetViewport({static_cast<std::uint32_t>(clip.left), static_cast<std::uint32_t>(clip.top),
                             static_cast<std::uint32_t>(clip.right - clip.left),
                             static_cast<std::uint32_t>(clip.bottom - clip.top), kViewportMinZ, kViewportMaxZ});
    }
    for (std::int32_t i = 0; i < tileCount; ++i) {
        const BitmapTile& tile = tiles[i];
        platform::ddraw::Surface* surface = tile.texture ? tile.texture->GetSurface() : nullptr;
        // A tile without a surface is passed over alone; the others are still drawn.
        if (!tile.visible || surface == nullptr) {
            continue;
        }
        const std::array<ScreenVertex, BitmapTile::CornerCount> quad = QuadOf(tile, diffuse);
        device->SetTexture(kQuadStage, surface);
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kScreenVertexFormat, quad.data(), quad.size(),
                                     kQuadIndices, kQuadIndexCount, kNoDrawFlags);
    }
    if (clipped) {
        device->SetViewport(savedViewport);
    }
}

} // namespace QN_Util
