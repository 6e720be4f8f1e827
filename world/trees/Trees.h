#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"

#include <array>
#include <cstdint>

class WorldStream;

// The battlefield's trees, bushes, hedges, wire and grass tufts: light instances placed from the world file's tree
// chunk and drawn with their species' models. Everything here is the viewer's own: how near the camera is decides
// fading, detail and what is drawn, so nothing of the simulation reads it.

class TreeInstance {
public:
    TreeInstance(float x, float y, float z, float scale, std::int32_t species, float heading);
    ~TreeInstance();
    TreeInstance(const TreeInstance&) = delete;
    TreeInstance& operator=(const TreeInstance&) = delete;

    TreeInstance* previous = nullptr;
    TreeInstance* next = nullptr;
    float x, y, z;
    float scale;
    std::int32_t species;
    // Degrees.
    float heading;
    // 0 to 4, 4 nearest.
    std::int32_t level = 0;
    float alpha = 1.0f;
    float lean = 0.0f;
    float twist = 0.0f;
    float leanSpeed = 0.0f;
    float twistSpeed = 0.0f;
    float leanMax = 0.0f;
    float leanMin = 0.0f;
    float twistMax = 0.0f;
    float twistMin = 0.0f;
    float distanceSquared = 0.0f;
    bool visible = false;
    // The index of the land tile under it, or -1; an index rather than a pointer, so a land read again later leaves
    // nothing dangling.
    std::int32_t landTile = -1;
};

// Updates the trees every step and draws them after the 3D world.
class TreeUpdaterRenderer : public shell::Updateable, public shell::Renderable {
public:
    static constexpr std::int32_t kUpdatePriority = 2;
    static constexpr std::int32_t kRenderPriority = 121;

    TreeUpdaterRenderer();
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }
};

constexpr std::size_t kTreeDrawListSize = 4000;
// Farthest first; a null entry follows the last when there is room.
inline std::array<TreeInstance*, kTreeDrawListSize> TreeDrawList{};

// Reads the tree chunk's payload (which ends at `payloadEnd`) and builds the renderer, the trees and the grass tufts
// around them. False, with no trees, when the record count cannot fit the payload.
bool BuildTreesFromChunk(WorldStream& stream, std::int32_t payloadEnd);
void DestroyTrees();
bool TreesLoaded();
void UpdateTrees();
void BuildTreeDrawList();
void ClearTreeDrawList();
// The head of the tree list (the newest instance); null without trees.
TreeInstance* FirstTree();
TreeUpdaterRenderer* TheTreeRenderer();
