#pragma once

#include "util/2d/Texture.h"
#include "util/Object.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace QN_Util {

struct BitmapRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    bool operator==(const BitmapRect&) const = default;
};

struct ScreenPoint {
    float x;
    float y;
};

// One tile of a bitmap: the part of the picture it holds, its texture, and where and how much of it shows.
struct BitmapTile {
    enum Corner : std::int32_t { TopLeft, TopRight, BottomLeft, BottomRight, CornerCount };

    TextureRect rect{};        // picture pixels
    TextureSize surfaceSize{}; // of its texture: powers of two
    RefPtr<Texture> texture;   // null when the tile could not be made: it is never drawn
    bool visible = false;
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
    ScreenPoint corners[CornerCount]{}; // screen pixels
};

// A picture shown in a rectangle of the screen, optionally only part of it, tinted, faded, rotated and clipped.
// The picture is cut into tiles of at most 256 x 256 pixels, each a tile texture of the texture manager, and drawn
// as one textured quad per tile straight on the engine's Direct3D device. The screens write the rectangles, colour,
// alpha and rotation directly and then set `dirty`.
class Bitmap : public Object {
public:
    static constexpr ClassInfo classInfo{&Object::classInfo, "Bitmap"};
    static constexpr std::int32_t kMaxTiles = 12;
    static constexpr std::int32_t kTileSide = 256;
    static constexpr BitmapRect kNoClip{-1, -1, -1, -1};
    // Draw's filter: any odd value filters linearly, any even one takes the nearest texel.
    static constexpr std::int32_t kFilterPoint = 0;
    static constexpr std::int32_t kFilterLinear = 1;

    // Cuts the tiles at once. A picture that cannot be found or read gives a bitmap that is not loaded and draws
    // nothing.
    Bitmap(const String& fileName, std::int32_t flags, const String& maskName);
    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    const ClassInfo* GetClassInfo() const override { return &classInfo; }

    // Draws with linear filtering for an odd `filter`, point filtering for an even one. Only while a camera is being
    // updated. Afterwards depth test and depth write are on and culling is clockwise; every other state it changed
    // is as it was.
    void Draw(std::int32_t filter);
    // Each tile's visible part, its texture coordinates and its corners on the screen from the rectangles and the
    // rotation; a draw does it first when the bitmap is dirty.
    void RecomputeQuads();

    String fileName;
    std::int32_t flags;
    bool dirty = true;
    bool loaded = false;
    std::int32_t tilesAcross = 0;
    std::int32_t tilesDown = 0;
    std::int32_t tileCount = 0;
    float alpha = 1.0f;
    std::int32_t red = 255;
    std::int32_t green = 255;
    std::int32_t blue = 255;
    BitmapRect destination{};  // screen pixels
    BitmapRect source{};       // picture pixels
    BitmapRect clip = kNoClip; // screen pixels
    BitmapTile tiles[kMaxTiles];
    std::int32_t rotation = 0; // degrees

private:
    void CutTiles(std::int32_t width, std::int32_t height, const String& maskName);
};

} // namespace QN_Util
