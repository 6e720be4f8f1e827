/*
 * Turns text into clipped, textured screen quads for both immediate and buffered printing. Each
 * character that shows is placed by its position in the text, cut to the current camera's frame
 * buffer and matched to its cell in the font raster. Quads are packed without gaps, so the caller
 * provides room for length quads and uses the returned count. Without a camera or frame buffer the
 * result is 0.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/camera/Camera.h"
#include "engine/world/toolkits/Charset.h"
#include "engine/world/toolkits/CharsetBatch.h"
#include "engine/world/toolkits/CharsetFont.h"

namespace engine {
namespace {

constexpr char kNoSkip = '\0';
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// The fog factor in the specular alpha: none, so the text keeps its colours whatever fog the scene uses.
constexpr std::uint32_t kNoFog = 0xFF000000;
constexpr float kTexelCentre = 0.5f;

struct Rect {
    std::int32_t left, top, right, bottom;
};

ScreenVertex Corner(float x, float y, float z, float recipW, float u, float v) {
    return {x, y, z, recipW, kWhite, kNoFog, u, v};
}

} // namespace

std::int32_t CharsetBuildQuads(const char* text, std::int32_t length, Charset* charset, std::int32_t x, std::int32_t y,
                               ScreenVertex* vertices, std::uint16_t* indices, std::int32_t baseIndex, bool skip) {
    const Camera* camera = engineInstance != nullptr ? engineInstance->currentCamera : nullptr;
    if (camera == nullptr || camera->frameBuffer == nullptr) {
        return 0;
    }
    if (!skip) {
        // This outlasts the call. The text ends before its NUL, so no character matches and none
        // is skipped.
        CharsetSkipCharacter() = kNoSkip;
    }
    const char skipped = CharsetSkipCharacter();
    const std::int32_t screenWidth = camera->frameBuffer->width;
    const std::int32_t screenHeight = camera->frameBuffer->height;
    const float z = Immediate2DGetNearScreenZ();
    const float recipW = 1.0f / camera->nearPlane;
    const auto rasterWidth = static_cast<float>(charset->width);
    const auto rasterHeight = static_cast<float>(charset->height);
    CharsetDesc desc;
    CharsetDescribe(&desc);
    std::int32_t quads = 0;
    for (std::int32_t j = 0; j < length; ++j) {
        const auto code = static_cast<std::uint8_t>(text[j]);
        // Codes outside the font have no cell: they take their place and show nothing.
        if (text[j] == skipped || code < kCharsetFirstCode || code > kCharsetLastCode) {
            continue;
        }
        // Uses j, not the quad count, so skipped characters still leave their 8-pixel gap.
        Rect screen{x + desc.width * j, y, 0, y + desc.height};
        screen.right = screen.left + desc.width;
        if (y >= screenHeight || screen.bottom <= 0 || screen.left >= screenWidth || screen.right <= 0) {
            continue;
        }
        const std::int32_t glyph = code - kCharsetFirstCode;
        Rect texel{desc.cellWidth * (glyph % desc.tileWidth), desc.cellHeight * (glyph / desc.tileWidth), 0, 0};
        texel.right = texel.left + desc.width;
        texel.bottom = texel.top + desc.height;
        // Clipping moves the texel edge by as many units as the screen edge, so glyphs are cut,
        // not squeezed. With y = -4 the quad starts at 0 and the texture 4 rows lower in the cell.
        if (screen.top < 0) {
            texel.top -= screen.top;
            screen.top = 0;
        }
        // On a 480-line screen, y = 470 puts the bottom at 484; it becomes 479, and the texel
        // bottom becomes texel.top + 9.
        if (screen.bottom > screenHeight - 1) {
            screen.bottom = screenHeight - 1;
            texel.bottom = screen.bottom + texel.top - screen.top;
        }
        if (screen.left < 0) {
            texel.left -= screen.left;
            screen.left = 0;
        }
        if (screen.right > screenWidth - 1) {
            screen.right = screenWidth - 1;
            texel.right = screen.right + texel.left - screen.left;
        }
        // The half texel aims at texel centres, so nearest filtering does not waver between
        // neighbours. A left edge of 45 in a 128-wide raster gives 45.5 / 128.
        const float u0 = (static_cast<float>(texel.left) + kTexelCentre) / rasterWidth;
        const float u1 = (static_cast<float>(texel.right) + kTexelCentre) / rasterWidth;
        const float v0 = (static_cast<float>(texel.top) + kTexelCentre) / rasterHeight;
        const float v1 = (static_cast<float>(texel.bottom) + kTexelCentre) / rasterHeight;
        const auto left = static_cast<float>(screen.left);
        const auto right = static_cast<float>(screen.right);
        const auto top = static_cast<float>(screen.top);
        const auto bottom = static_cast<float>(screen.bottom);
        ScreenVertex* quad = vertices + static_cast<std::ptrdiff_t>(quads) * kCharsetQuadVertices;
        quad[0] = Corner(left, top, z, recipW, u0, v0);
        quad[1] = Corner(left, bottom, z, recipW, u0, v1);
        quad[2] = Corner(right, bottom, z, recipW, u1, v1);
        quad[3] = Corner(right, top, z, recipW, u1, v0);
        // The vertex pointer may already point into the middle of a batch, but indices count from
        // the batch's start. With baseIndex 40, the third quad has base 48 and the triangles 48,
        // 49, 50 and 48, 50, 51.
        const auto base = static_cast<std::uint16_t>(baseIndex + kCharsetQuadVertices * quads);
        std::uint16_t* six = indices + static_cast<std::ptrdiff_t>(quads) * kCharsetQuadIndices;
        six[0] = base;
        six[1] = static_cast<std::uint16_t>(base + 1);
        six[2] = static_cast<std::uint16_t>(base + 2);
        six[3] = base;
        six[4] = static_cast<std::uint16_t>(base + 2);
        six[5] = static_cast<std::uint16_t>(base + 3);
        ++quads;
    }
    return quads;
}

} // namespace engine
