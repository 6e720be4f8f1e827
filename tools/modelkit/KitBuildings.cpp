/*
 * Builds a box house whose walls and roof sit on separate frames, each carrying a text tag. Frames
 * and tags are collected first, Assemble turns the parts into a clump, and the tags go on only
 * once that has succeeded. The stage picks the wall height, the wall texture and the roof.
 */
#include "tools/modelkit/KitBuildings.h"

#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/TaggedModels.h"

#include <string>
#include <vector>

namespace modelkit {
namespace {

constexpr float kHalfSide = 6.0f;
constexpr float kThickness = 0.3f;
constexpr engine::Rgba kPlaster{235, 225, 200, 255};
constexpr engine::Rgba kRoof{160, 50, 40, 255};

struct Wall {
    engine::Vector3 offset;
    engine::Vector3 half;
    const char* tag;
};

} // namespace

engine::Clump* MakeTaggedHouse(std::int32_t stage) {
    // Half the wall's height and also the height of its centre, so walls stand on y = 0: 6 tall
    // below stage 2, 2 tall from there on.
    const float height = stage >= 2 ? 1.0f : 3.0f;
    const char* texture = stage >= 2 ? "house_roof" : kBuildingWallTexture;
    const std::vector<Wall> walls{
        {{0, height, -kHalfSide}, {kHalfSide, height, kThickness}, "0 15"},
        {{-kHalfSide, height, 0}, {kThickness, height, kHalfSide}, "10 15"},
        {{0, height, kHalfSide}, {kHalfSide, height, kThickness}, "20 15"},
        {{kHalfSide, height, 0}, {kThickness, height, kHalfSide}, "30 15"},
    };
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    std::vector<Part> parts;
    std::vector<std::pair<engine::EngineFrame*, const char*>> tags;
    for (const Wall& wall : walls) {
        engine::EngineFrame* frame = FrameAt(root, wall.offset);
        parts.push_back({frame, {0, 0, 0}, wall.half, texture, kPlaster});
        tags.emplace_back(frame, wall.tag);
    }
    if (stage < 2) {
        const float roofHalf = stage == 1 ? 0.4f : 0.8f;
        // The roof rests on the wall tops at y = 6: it spans 6 to 7.6 at stage 0 and 6 to 6.8 at
        // stage 1.
        engine::EngineFrame* roof = FrameAt(root, {0, 2.0f * height + roofHalf, 0});
        parts.push_back({roof, {0, 0, 0}, {kHalfSide + 0.5f, roofHalf, kHalfSide + 0.5f}, "house_roof", kRoof});
        tags.emplace_back(roof, "50");
    }
    engine::Clump* clump = Assemble(root, parts);
    // A failed Assemble has destroyed the frames, so the pointers in tags may be used only when
    // there is a clump.
    for (const auto& [frame, tag] : tags) {
        if (clump != nullptr) {
            AddFrameTag(frame, tag);
        }
    }
    return clump;
}

} // namespace modelkit
