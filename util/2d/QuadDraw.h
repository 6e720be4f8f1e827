#pragma once

#include <cstdint>

namespace platform::d3d {
class Device;
}

namespace QN_Util {

// What the 2D layer's textured quads (bitmap tiles, bitmap-font glyphs) share: their depth and reciprocal w, the
// order their corners make two triangles in, and the states they are drawn under.
constexpr float kQuadDepth = 0.0f;
constexpr float kQuadRecipW = 2.0f;
// Two triangles over the corners top-left, top-right, bottom-left, bottom-right.
constexpr std::uint16_t kQuadIndices[] = {0, 3, 2, 0, 1, 3};
constexpr std::uint32_t kQuadIndexCount = 6;
constexpr std::uint32_t kQuadCornerCount = 4;
// The one texture stage the quads use.
constexpr std::uint32_t kQuadStage = 0;

// ARGB from channels of 0 to 255 (each cut to its byte).
std::uint32_t PackDiffuse(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue);

// Sets the quads' states for as long as it lives: the texture's alpha under the diffuse alpha, blended over what is
// there, its colour modulated by the diffuse colour (with `diffuseTimesTexture`, the colour arguments are set to
// diffuse and texture as well), point or linear filtering, no depth test or write, no culling. Afterwards depth test
// and write are on and culling is clockwise, and every other state it set is as it was.
class QuadDrawStates {
public:
    QuadDrawStates(platform::d3d::Device& device, bool linear, bool diffuseTimesTexture);
    ~QuadDrawStates();
    QuadDrawStates(const QuadDrawStates&) = delete;
    QuadDrawStates& operator=(const QuadDrawStates&) = delete;

private:
    struct Saved {
        std::uint32_t minFilter;
        std::uint32_t magFilter;
        std::uint32_t alphaArg1;
        std::uint32_t alphaArg2;
        std::uint32_t alphaOp;
        std::uint32_t colorArg1;
        std::uint32_t colorArg2;
        std::uint32_t colorOp;
        std::uint32_t alphaBlend;
        std::uint32_t srcBlend;
        std::uint32_t destBlend;
    };

    platform::d3d::Device& device_;
    Saved saved_;
};

} // namespace QN_Util
