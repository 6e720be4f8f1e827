/*
 * Keeps the placed trees in a doubly linked list that a TreeInstance joins when constructed and
 * leaves when destroyed. BuildTreesFromChunk reads the records, stands the trees on the terrain,
 * adds grass tufts and creates the renderer; DestroyTrees undoes this. UpdateTrees settles the
 * visibility of each tree, moves its sway and rebuilds the draw list for the renderer. That list
 * holds bare pointers, so it must be emptied whenever the trees go. Settings, terrain and land
 * must be ready before a build, which takes species, heights and tiles from them.
 */
#include "world/trees/Trees.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/toolkits/Random.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/GamePhases.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/RandomDraws.h"
#include "world/ViewerPosition.h"
#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"
#include "world/land/LandSystem.h"
#include "world/terrain/TerrainHeight.h"
#include "world/terrainlogic/TerrainLogicGrid.h"
#include "world/trees/TreeSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// 1/180 in single precision: land tiles are 180 units square.
constexpr float kInverseTileSize = 0.0055555557f;
constexpr float kTerrainCellSize = 2.5f;
constexpr std::int32_t kMaxTuftsPerTree = 8;
constexpr std::int32_t kTuftBudget = static_cast<std::int32_t>(kTreeDrawListSize);
// A stored kind below 0 is a bush.
constexpr std::int32_t kNegativeKindSpecies = 16;
// Squares of 60 and 3 world units, compared with squared distances.
constexpr float kNearOnlyDistanceSquared = 3600.0f;
constexpr float kNearestDistanceSquared = 9.0f;
constexpr float kLeastAlpha = 0.02f;
// One sixty-seventh: the sway speeds are per update at 67 ms.
constexpr float kSwayPerMs = 0.014925373f;
// Step per update outside deployment and battle, where the turn length is not used: half the step
// of a 67 ms turn.
constexpr float kSwayOutsideBattle = 0.5f;
// Four fields of four bytes in the file; the last is read and dropped, so Record holds only three.
constexpr std::size_t kRecordBytes = 16;

// Head of the list, which owns its trees: they are made with new and deleted by DestroyTrees.
TreeInstance* treeList = nullptr;
bool treesLoaded = false;
std::unique_ptr<TreeUpdaterRenderer> renderer;

struct Record {
    float x, z;
    std::int32_t kind;
};

// Draws of the placement: scale, heading and grass in the engine generator's first counter.
float PlacementFraction() {
    ++QN_Util::EngineRandDrawCount;
    return static_cast<float>(engine::RandomNext() % 1000) * 0.001f;
}

float SwayFactor() {
    return 0.9f + 0.2f * RandomFraction();
}

// At x 400 and z 200 on a map 8 tiles across, column 2 and row 1 give tile 1 * 8 + 2 = 10. The
// range is tested on the floats, because a cast would turn -0.5 into 0 and so into a tile of the
// map.
std::int32_t LandTileAt(float x, float z) {
    const LandSystemClass* land = EnvironmentLand;
    if (land == nullptr) {
        return -1;
    }
    const float column = x * kInverseTileSize;
    const float row = z * kInverseTileSize;
    // Outside the map no tile holds the tree: it is never drawn.
    if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(land->TilesAcross()) &&
          row < static_cast<float>(land->TilesDown()))) {
        return -1;
    }
    return static_cast<std::int32_t>(row) * land->TilesAcross() + static_cast<std::int32_t>(column);
}

bool ReadRecords(WorldStream& stream, std::int32_t payloadEnd, std::vector<Record>& records) {
    std::int32_t count = 0;
    // The count comes from the file, so it is held against the bytes left in both stream and
    // payload before memory is reserved: 3 records need 48 bytes. The product is formed in 64 bits
    // so that a huge count cannot wrap round and pass.
    if (!ReadInt32(stream, count) || count < 0 ||
        static_cast<std::int64_t>(count) * static_cast<std::int64_t>(kRecordBytes) >
            std::min<std::int64_t>(stream.BytesLeft(), payloadEnd - stream.Tell())) {
        return false;
    }
    records.resize(static_cast<std::size_t>(count));
    for (Record& record : records) {
        float skipped = 0.0f;
        if (!ReadFloat(stream, record.x) || !ReadFloat(stream, record.z) || !ReadInt32(stream, record.kind) ||
            !ReadFloat(stream, skipped)) {
            return false;
        }
    }
    return true;
}

// Starting angles reach at most about 0.9 of the table's maximum, and the tree's own maximum is at
// least 0.9 of it, so with positive maxima no tree starts above its limit. Eight draws are taken,
// in this order.
void SetSway(TreeInstance& tree) {
    const auto i = static_cast<std::size_t>(tree.species);
    const TreeSwayTable& t = TreeSwayRanges;
    tree.lean = 0.9f * RandomFraction() * t.leanMax[i];
    tree.twist = 0.9f * RandomFraction() * t.twistMax[i];
    tree.twistSpeed = SwayFactor() * t.twistSpeed[i];
    tree.twistMin = SwayFactor() * t.twistMin[i];
    tree.twistMax = SwayFactor() * t.twistMax[i];
    tree.leanSpeed = SwayFactor() * t.leanSpeed[i];
    tree.leanMin = SwayFactor() * t.leanMin[i];
    tree.leanMax = SwayFactor() * t.leanMax[i];
}

// The offsets of up to eight tufts around a tree, each widened by a draw away from it.
struct TuftOffset {
    float x, z;
};
constexpr std::array<TuftOffset, kMaxTuftsPerTree> kTuftOffsets = {
    {{2, 2}, {-2, 2}, {2, -2}, {-2, -2}, {6, 6}, {-6, 6}, {6, -6}, {-10, -10}}};

// A base of 6 with a draw of 0.5 gives 7, and -6 gives -7.
float Widened(float base, float fraction) {
    return base >= 0.0f ? base + 2.0f * fraction : base - 2.0f * fraction;
}

void AddTufts(TreeInstance* firstRecord, std::int32_t records, std::int32_t perTree, float scale) {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    // Without a grid the limits are -1, so the range test below refuses each tuft. With 201
    // columns the last usable x is 200 * 2.5 = 500.
    const float maxX = grid != nullptr ? static_cast<float>(grid->Columns() - 1) * kTerrainCellSize : -1.0f;
    const float maxZ = grid != nullptr ? static_cast<float>(grid->Rows() - 1) * kTerrainCellSize : -1.0f;
    // Tufts go to the head of the list, ahead of the records being walked.
    TreeInstance* parent = firstRecord;
    for (std::int32_t n = 0; n < records && parent != nullptr; ++n, parent = parent->next) {
        if (parent->species < kFirstGrassSpecies) {
            continue;
        }
        for (std::int32_t i = 0; i < perTree; ++i) {
            // Five draws are used for a tuft even when it is then refused at the map edge, so the
            // draw count does not depend on where the tufts fall.
            ++QN_Util::EngineRandDrawCount;
            const auto species = static_cast<std::int32_t>(kFirstGrassSpecies + (engine::RandomNext() & 3));
            const float heading = 360.0f * PlacementFraction();
            const TuftOffset offset = kTuftOffsets[static_cast<std::size_t>(i)];
            const float x = parent->x + Widened(offset.x, PlacementFraction());
            const float z = parent->z + Widened(offset.z, PlacementFraction());
            const float y = TerrainHeight(x, z) + 0.3f + 0.5f * PlacementFraction();
            if (x < 2.0f || x > maxX || z < 2.0f || z > maxZ) {
                continue;
            }
            // No pointer needs keeping, as the constructor links the tuft into the list, which
            // then owns it.
            auto* tuft = new TreeInstance(x, y, z, scale, species, heading);
            tuft->landTile = LandTileAt(x, z);
        }
    }
}

bool ShowTrees() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options == nullptr || options->showTrees;
}

// Takes a squared distance and expects the limits in ascending order. With limits of 400 and 2500,
// a value of 300 gives level 4 and 900 gives level 3. Only the first four limits count; beyond
// them the level is 0.
std::int32_t LevelOfDetail(float d) {
    const std::array<float, kTreeLodDistances>& distances = TreeSettings.lodDistances;
    for (std::int32_t band = 0; band < 4; ++band) {
        if (d < distances[static_cast<std::size_t>(band)]) {
            return 4 - band;
        }
    }
    return 0;
}

void UpdateVisibility(TreeInstance& tree, const engine::Vector3& viewer) {
    const LandSystemClass* land = EnvironmentLand;
    // Hidden trees keep an old distance, which does no harm because BuildTreeDrawList takes only
    // visible ones.
    if (tree.landTile < 0 || land == nullptr || tree.landTile >= land->TilesAcross() * land->TilesDown() ||
        !const_cast<LandSystemClass*>(land)->Tile(tree.landTile).Visible()) {
        tree.visible = false;
        return;
    }
    tree.visible = true;
    const float dx = tree.x - viewer.x;
    const float dy = tree.y - viewer.y;
    const float dz = tree.z - viewer.z;
    const float d = dx * dx + dy * dy + dz * dz;
    tree.distanceSquared = d;
    // This species and the grass leave before alpha and level are worked out, so both stay as they
    // were.
    if (tree.species == kNearOnlySpecies) {
        tree.visible = d <= kNearOnlyDistanceSquared;
        return;
    }
    if (tree.species >= kFirstGrassSpecies && tree.species <= kLastGrassSpecies) {
        tree.visible = d <= shell::GrassClipDistanceSquared;
        return;
    }
    const float nearFade = shell::DetailDistanceSquared;
    const bool fades = tree.species < kFirstUnfadedSpecies;
    if (nearFade == shell::kDetailFar) {
        // At this setting the fading species are not blended in near the viewer but left out up to
        // kDetailFar.
        if (fades) {
            tree.visible = d >= shell::kDetailFar;
            return;
        }
        tree.alpha = 1.0f;
    } else if (fades) {
        // Closer than 3 units a crown is hidden. Otherwise alpha grows with the squared distance:
        // with a fade distance of 20 units, a tree 10 units away gets 100 / 400 = 0.25. The floor
        // of 0.02 keeps alpha above zero.
        if (d < kNearestDistanceSquared) {
            tree.visible = false;
        }
        tree.alpha = d < nearFade ? std::max(d / nearFade, kLeastAlpha) : 1.0f;
    } else {
        tree.alpha = 1.0f;
    }
    tree.level = LevelOfDetail(d);
}

// The angle may pass its limit by one step before the speed turns round; it is not pulled back to
// the limit.
void Turn(float& angle, float& speed, float k, float low, float high) {
    angle += k * speed;
    if (angle > high || angle < low) {
        speed = -speed;
    }
}

} // namespace

// New trees go to the head, so the list runs from the newest to the oldest.
TreeInstance::TreeInstance(float px, float py, float pz, float instanceScale, std::int32_t instanceSpecies,
                           float instanceHeading)
    : next(treeList), x(px), y(py), z(pz), scale(instanceScale), species(instanceSpecies), heading(instanceHeading) {
    if (treeList != nullptr) {
        treeList->previous = this;
    }
    treeList = this;
}

TreeInstance::~TreeInstance() {
    if (previous != nullptr) {
        previous->next = next;
    } else if (treeList == this) {
        treeList = next;
    }
    if (next != nullptr) {
        next->previous = previous;
    }
}

TreeUpdaterRenderer::TreeUpdaterRenderer()
    : Updateable(kUpdatePriority, "TreeUpdaterRenderer"), Renderable(kRenderPriority, "TreeUpdaterRenderer") {}

// The step length is not used: UpdateTrees takes its pace from the turn length.
void TreeUpdaterRenderer::Update(float /*stepSeconds*/) {
    UpdateTrees();
}

bool BuildTreesFromChunk(WorldStream& stream, std::int32_t payloadEnd) {
    if (treesLoaded) {
        DestroyTrees();
    }
    renderer = std::make_unique<TreeUpdaterRenderer>();
    // A headless reader (tools, the fuzz target) has no engine whose textures would care.
    if (engine::engineInstance != nullptr && engine::engineInstance->status >= engine::EngineStatusOpen) {
        engine::TextureSetMipmapping(0);
        engine::TextureSetAutoMipmapping(0);
    }
    std::vector<Record> records;
    if (!ReadRecords(stream, payloadEnd, records)) {
        // Also drops the renderer made above, so a failed read leaves neither trees nor renderer
        // behind.
        DestroyTrees();
        return false;
    }
    std::int32_t grassRecords = 0;
    // Declared outside the loop because the tufts are given the scale drawn for the last record.
    float scale = 1.0f;
    for (const Record& record : records) {
        // Kinds beyond the map's 36 entries, and map entries beyond the 36 species, are brought into the tables.
        const std::int32_t kind = record.kind < 0 ? kNegativeKindSpecies : std::min(record.kind, kTreeSpecies - 1);
        if (kind >= kFirstGrassSpecies && kind <= kLastGrassSpecies) {
            ++grassRecords;
        }
        const std::int32_t species = ClampSpecies(TreeSettings.speciesMap[static_cast<std::size_t>(kind)]);
        scale = 1.0f + 0.05f * PlacementFraction();
        float heading = 0.0f;
        // Species 25 never takes a heading draw, and no species does when random headings are off,
        // so the setting changes the draws that follow.
        if (species != kNearOnlySpecies && TreeSettings.randomHeading) {
            heading = 360.0f * PlacementFraction();
        }
        const float y = TerrainHeight(record.x, record.z);
        auto* tree = new TreeInstance(record.x, y, record.z, scale, species, heading);
        if (species < kNearOnlySpecies) {
            SetSway(*tree);
        }
        tree->landTile = LandTileAt(record.x, record.z);
    }
    const auto count = static_cast<std::int32_t>(records.size());
    std::int32_t perTree = kMaxTuftsPerTree;
    if (grassRecords != 0) {
        // Shares the places left in the draw list among the grass records: 100 places for 30
        // records give 3 tufts each, never more than 8. With too many trees the result is zero or
        // less and no tufts are made.
        perTree = std::min((kTuftBudget - count) / grassRecords, kMaxTuftsPerTree);
    }
    AddTufts(treeList, count, perTree, scale);
    treesLoaded = true;
    return true;
}

void DestroyTrees() {
    renderer.reset();
    // The destructor moves treeList on to the next tree, which is what ends this loop.
    while (treeList != nullptr) {
        delete treeList;
    }
    ClearTreeDrawList();
    treesLoaded = false;
}

bool TreesLoaded() {
    return treesLoaded;
}

void UpdateTrees() {
    // Leaves the draw list as it is while trees are switched off; Render makes the same test and
    // does not walk it.
    if (!treesLoaded || !ShowTrees()) {
        return;
    }
    const engine::Vector3 viewer = ViewerPosition;
    const std::int32_t phase = shell::Net().Phase();
    // A turn of 67 ms gives a factor of about 1 and one of 134 ms about 2, so the sway keeps its
    // speed in real time.
    const float k = phase == shell::kDeploymentPhase || phase == shell::kBattlePhase
                        ? static_cast<float>(shell::Net().TurnLengthMs()) * kSwayPerMs
                        : kSwayOutsideBattle;
    // Trees out of view sway too, so they do not jump or fall into step when they come back into
    // sight.
    for (TreeInstance* tree = treeList; tree != nullptr; tree = tree->next) {
        UpdateVisibility(*tree, viewer);
        Turn(tree->twist, tree->twistSpeed, k, tree->twistMin, tree->twistMax);
        Turn(tree->lean, tree->leanSpeed, k, tree->leanMin, tree->leanMax);
    }
    BuildTreeDrawList();
}

void BuildTreeDrawList() {
    std::size_t count = 0;
    // Filled in list order before sorting. When more trees are visible than fit, those nearer the
    // tail, the earliest records, are left out.
    for (TreeInstance* tree = treeList; tree != nullptr && count < kTreeDrawListSize; tree = tree->next) {
        if (tree->visible) {
            TreeDrawList[count++] = tree;
        }
    }
    // Farthest first, because blended crowns must be drawn over what lies behind them. Trees at
    // equal distance keep their list order, so they do not swap from frame to frame.
    std::stable_sort(
        TreeDrawList.begin(), TreeDrawList.begin() + static_cast<std::ptrdiff_t>(count),
        [](const TreeInstance* a, const TreeInstance* b) { return a->distanceSquared > b->distanceSquared; });
    // Marks the end for Render, and hides entries left over from a longer list before.
    if (count < kTreeDrawListSize) {
        TreeDrawList[count] = nullptr;
    }
}

void ClearTreeDrawList() {
    TreeDrawList.fill(nullptr);
}

// The most recently made tree, a tuft if there are some; null when no trees exist. Follow next for
// the others.
TreeInstance* FirstTree() {
    return treeList;
}

// Null before a build and after DestroyTrees; the pointer must not be kept across either call.
TreeUpdaterRenderer* TheTreeRenderer() {
    return renderer.get();
}
