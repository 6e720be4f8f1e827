/*
 * Builds a square world of hills, a road, houses and trees, lights it and writes the result to
 * bytes. Geometry is first gathered in one Soup, whose material numbers index the world's own
 * list, so the plain materials have to be in that list first. The world's single sector is then
 * split into four, each filled with its share of the soup. Plane extents are read from the filled
 * sectors' boxes, and the sector meshes are built last. On failure the half-made world is
 * destroyed as a whole.
 */
#include "tools/modelkit/world/KitWorld.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/material/Material.h"
#include "engine/world/sectors/SectorTree.h"
#include "engine/world/sectors/WorldStream.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace modelkit {
namespace {

// The ground spans 0 to 256 on x and z in 32 cells of 8. The middle, 128, is a cell edge, so no
// ground triangle straddles the sector planes.
constexpr float kSize = 256.0f;
constexpr float kHalf = kSize / 2;
constexpr std::int32_t kCells = 32;
constexpr float kCell = kSize / kCells;
constexpr float kRoadX = kHalf;
constexpr float kRoadHalfWidth = 4.0f;
// The road sits this far above the ground so that it is never hidden in it.
constexpr float kRoadLift = 0.05f;
// Hills flatten out this far from the road's middle.
constexpr float kRoadShoulder = 24.0f;
// These flags have to agree with the arrays FillSector makes: normals, vertex colours and one set
// of texture coordinates.
constexpr std::uint32_t kWorldFlags = engine::WorldTextured | engine::WorldPreLit | engine::WorldNormals;
constexpr float kNormalScale = 128.0f;
constexpr std::uint8_t kModelShade = 220;

// Grass and Road are positions in the world's material list, so AddPlainMaterials must append its
// colours in this order, before a model brings its own.
enum KitMaterial : std::uint16_t { Grass, Road, FirstModelMaterial };

// The radius is a spread, not an edge: at that distance from the middle the hill still has about
// 0.61 of its height, and it fades out beyond.
struct Hill {
    float x, z, height, radius;
};
constexpr std::array<Hill, 4> kHills = {{{50, 60, 14, 30}, {200, 40, 9, 22}, {60, 200, 11, 26}, {210, 190, 18, 34}}};

// Holds no height, since AddModel takes that from GroundHeight and a changed hill carries its
// houses and trees along.
struct Placement {
    float x, z;
};
constexpr std::array<Placement, 4> kHouses = {{{112, 60}, {146, 92}, {112, 168}, {146, 206}}};
constexpr std::array<Placement, 10> kTrees = {
    {{40, 30}, {70, 95}, {95, 130}, {180, 70}, {220, 120}, {170, 150}, {30, 180}, {85, 230}, {190, 235}, {235, 30}}};

struct KitLight {
    std::uint8_t type;
    engine::LightColor color;
    float radius;
    engine::Vector3 position;
    float pitch;   // degrees about x, downward
    float heading; // degrees about y
};
// KitWorldFile compares the number of lights made with this array's size, so an entry added here
// is checked there too.
constexpr std::array<KitLight, 4> kKitLights = {{
    {engine::LightAmbient, {0.35f, 0.35f, 0.4f, 1}, 0, {0, 0, 0}, 0, 0},
    {engine::LightDirectional, {1.0f, 0.95f, 0.8f, 1}, 0, {0, 100, 0}, 40, 45},
    {engine::LightPoint, {1.0f, 0.8f, 0.5f, 1}, 30, {kRoadX + 6, 6, 20}, 0, 0},
    {engine::LightPoint, {1.0f, 0.8f, 0.5f, 1}, 30, {kRoadX - 6, 6, kSize - 20}, 0, 0},
}};

struct SoupVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Rgba color;
    engine::TexCoords uv;
};

// Vertex numbers are 32 bits wide here because they count through the whole soup. FillSector
// renumbers them per sector before narrowing them to 16 bits.
struct SoupTriangle {
    std::uint16_t material;
    std::array<std::uint32_t, 3> vertex;
};

// The world's triangles before they are shared out among the sectors.
struct Soup {
    std::vector<SoupVertex> vertices;
    std::vector<SoupTriangle> triangles;

    // Splits the quad along a to c. The corners go round in order, so both triangles keep the
    // winding the caller chose.
    void Quad(std::uint16_t material, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangles.push_back({material, {a, b, c}});
        triangles.push_back({material, {a, c, d}});
    }
};

// The one source of height for ground, road and models, which is what keeps them together.
// Overlapping hills add up.
float GroundHeight(float x, float z) {
    float height = 0;
    for (const Hill& hill : kHills) {
        const float dx = x - hill.x;
        const float dz = z - hill.z;
        height += hill.height * std::exp(-(dx * dx + dz * dz) / (2 * hill.radius * hill.radius));
    }
    // Squaring makes the ground level off gently at the road: 12 units from its middle the factor
    // is 0.5 * 0.5 = 0.25, at the middle it is 0, and from 24 on the hills keep their full height.
    const float fromRoad = std::min(std::fabs(x - kRoadX) / kRoadShoulder, 1.0f);
    return height * fromRoad * fromRoad;
}

// Takes the height difference over one unit on x and on z. Ground rising by 0.5 along x gives
// (-0.5, 1, 0), which leans back from the rise. The y part is 1, so the length divided by cannot
// be 0.
engine::Vector3 GroundNormal(float x, float z) {
    constexpr float kStep = 0.5f;
    const engine::Vector3 slope{GroundHeight(x - kStep, z) - GroundHeight(x + kStep, z), 2 * kStep,
                                GroundHeight(x, z - kStep) - GroundHeight(x, z + kStep)};
    return engine::Vector3Scale(slope, 1.0f / std::sqrt(engine::Vector3Dot(slope, slope)));
}

// Grass grows lighter up the hills.
engine::Rgba GrassShade(float height) {
    // A height of 10 lifts red and green by 40. The cap of 60 is reached at height 15 and keeps
    // green at 210 or less, within a byte.
    const auto lift = static_cast<std::uint8_t>(std::min(height * 4.0f, 60.0f));
    return {static_cast<std::uint8_t>(90 + lift), static_cast<std::uint8_t>(150 + lift), 80, 255};
}

void AddGround(Soup& soup) {
    // Vertex numbers start after whatever the soup already holds.
    const auto first = static_cast<std::uint32_t>(soup.vertices.size());
    for (std::int32_t row = 0; row <= kCells; ++row) {
        for (std::int32_t column = 0; column <= kCells; ++column) {
            const float x = kCell * static_cast<float>(column);
            const float z = kCell * static_cast<float>(row);
            const float y = GroundHeight(x, z);
            // Dividing by the cell size makes the picture repeat once per cell, so the coordinates
            // run from 0 to 32.
            soup.vertices.push_back({{x, y, z}, GroundNormal(x, z), GrassShade(y), {x / kCell, z / kCell}});
        }
    }
    // There is one more vertex than cells in a row, 33, so the vertex one row further on is 33
    // places later.
    constexpr auto kRow = static_cast<std::uint32_t>(kCells + 1);
    for (std::uint32_t row = 0; row < kCells; ++row) {
        for (std::uint32_t column = 0; column < kCells; ++column) {
            const std::uint32_t corner = first + row * kRow + column;
            // Going to the next row first, then across, winds the triangles so that their front
            // faces up. AddRoad uses the same order.
            soup.Quad(Grass, corner, corner + kRow, corner + kRow + 1, corner + 1);
        }
    }
}

void AddRoad(Soup& soup) {
    const engine::Vector3 up{0, 1, 0};
    const engine::Rgba tarmac{255, 255, 255, 255};
    for (std::int32_t step = 0; step <= kCells; ++step) {
        const float z = kCell * static_cast<float>(step);
        for (float x : {kRoadX - kRoadHalfWidth, kRoadX + kRoadHalfWidth}) {
            soup.vertices.push_back(
                {{x, GroundHeight(x, z) + kRoadLift, z}, up, tarmac, {x < kRoadX ? 0.0f : 1.0f, z / kCell}});
        }
        if (step > 0) {
            // Each step adds a left and a right vertex. At step 1 the last index is 3: 0 and 1 are
            // the previous step's pair, 2 and 3 this one's. Step 0 has no earlier pair to join.
            const auto right = static_cast<std::uint32_t>(soup.vertices.size()) - 1;
            soup.Quad(Road, right - 3, right - 1, right, right - 2);
        }
    }
}

// The world's index of a model's material, appended on first sight.
std::uint16_t WorldMaterial(engine::EngineWorld* world, engine::Material* material) {
    // The same clump is added at several placements, so looking its materials up first keeps the
    // list from growing with the copies. A failed append ends as index 0, the grass.
    std::int32_t index = engine::MaterialListFindMaterial(&world->materials, material);
    if (index < 0) {
        index = engine::MaterialListAppendMaterial(&world->materials, material);
    }
    return static_cast<std::uint16_t>(std::max(index, 0));
}

// Every triangle of the model's atomics, standing on the ground at the placement. The kit's houses and trees hang
// all their parts on the root frame, so their geometry is already in the model's own space.
void AddModel(Soup& soup, engine::EngineWorld* world, engine::Clump* model, const Placement& at) {
    const engine::Vector3 offset{at.x, GroundHeight(at.x, at.z), at.z};
    // The list of atomics is a ring that closes on the clump's own link, so reaching that link
    // ends the walk, at once for a clump without atomics.
    for (engine::EngineLink* link = model->atomics.next; link != &model->atomics; link = link->next) {
        const engine::Geometry* geometry = engine::AtomicOfClumpLink(link)->geometry;
        const engine::MorphTarget& shape = geometry->morphTargets[0];
        // Taken afresh for each atomic before its vertices go in, because a geometry's triangles
        // count from 0.
        const auto first = static_cast<std::uint32_t>(soup.vertices.size());
        for (std::int32_t v = 0; v < geometry->numVertices; ++v) {
            const engine::TexCoords uv =
                geometry->numTexCoordSets > 0 ? geometry->texCoords[0][v] : engine::TexCoords{};
            // Positions are moved but not turned, so the normals stay valid as they are. A
            // geometry without normals gets upright ones.
            soup.vertices.push_back({engine::Vector3Add(shape.positions[v], offset),
                                     shape.normals != nullptr ? shape.normals[v] : engine::Vector3{0, 1, 0},
                                     {kModelShade, kModelShade, kModelShade, 255},
                                     uv});
        }
        for (std::int32_t t = 0; t < geometry->numTriangles; ++t) {
            const engine::GeometryTriangle& triangle = geometry->triangles[t];
            // A triangle's material number refers to its geometry's list and has to be translated
            // into the world's.
            const std::uint16_t material =
                WorldMaterial(world, engine::MaterialListGetMaterial(&geometry->materials, triangle.material));
            soup.triangles.push_back(
                {material, {first + triangle.vertex[0], first + triangle.vertex[1], first + triangle.vertex[2]}});
        }
    }
}

// Packs x, y and z as signed bytes from the lowest byte up, leaving the top byte 0. Straight up
// scales to 128, is clamped to 127 and gives 0x00007F00. Going through an unsigned byte stops a
// negative component's sign bits from spilling over its neighbours.
std::uint32_t PackNormal(const engine::Vector3& normal) {
    std::uint32_t packed = 0;
    const float components[3] = {normal.x, normal.y, normal.z};
    for (std::int32_t i = 0; i < 3; ++i) {
        const float scaled = std::clamp(std::round(components[i] * kNormalScale), -kNormalScale, kNormalScale - 1);
        packed |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(static_cast<std::int8_t>(scaled))) << (8 * i);
    }
    return packed;
}

// Asks for at least one element, so that null means out of memory even for an empty sector. The
// memory is raw, and the caller has to write the elements it counts.
template <typename T>
T* NewArray(std::size_t count) {
    return static_cast<T*>(engine::EngineMalloc(sizeof(T) * std::max<std::size_t>(count, 1)));
}

// Gives the sector the soup's triangles whose middle lies in its quarter, with the vertices they use; its box
// grows to hold them.
bool FillSector(engine::WorldSector* sector, const Soup& soup, float minX, float minZ) {
    // Maps a soup vertex to its number in this sector, -1 while it has none, and `used` maps back.
    // A vertex shared by several triangles is stored once per sector.
    std::vector<std::int32_t> local(soup.vertices.size(), -1);
    std::vector<std::uint32_t> used;
    std::vector<SoupTriangle> mine;
    for (const SoupTriangle& triangle : soup.triangles) {
        float x = 0;
        float z = 0;
        for (std::uint32_t v : triangle.vertex) {
            x += soup.vertices[v].position.x / 3;
            z += soup.vertices[v].position.z / 3;
        }
        // The lower bound is inside and the upper one outside, so a middle at exactly 128 goes to
        // the upper quarter and no triangle lands in two. A middle outside 0 to 256 belongs to
        // none.
        if (x < minX || x >= minX + kHalf || z < minZ || z >= minZ + kHalf) {
            continue;
        }
        // Renumbers a copy, since the other quarters still read the soup by its own numbers.
        SoupTriangle renamed = triangle;
        for (std::uint32_t& v : renamed.vertex) {
            if (local[v] < 0) {
                local[v] = static_cast<std::int32_t>(used.size());
                used.push_back(v);
            }
            v = static_cast<std::uint32_t>(local[v]);
        }
        mine.push_back(renamed);
    }
    // The arrays go straight onto the sector, so that those already made hang on the world when a
    // later one fails and MakeKitWorld destroys it.
    sector->positions = NewArray<engine::Vector3>(used.size());
    sector->normals = NewArray<std::uint32_t>(used.size());
    sector->preLitColors = NewArray<engine::Rgba>(used.size());
    sector->texCoords[0] = NewArray<engine::TexCoords>(used.size());
    sector->triangles = NewArray<engine::SectorTriangle>(mine.size());
    if (sector->positions == nullptr || sector->normals == nullptr || sector->preLitColors == nullptr ||
        sector->texCoords[0] == nullptr || sector->triangles == nullptr) {
        return false;
    }
    // The upper corner comes first. The box starts as the quarter's floor at height 0 and grows
    // past the quarter where a triangle reaches over its edge.
    engine::BBox box{{minX + kHalf, 0, minZ + kHalf}, {minX, 0, minZ}};
    for (std::size_t i = 0; i < used.size(); ++i) {
        const SoupVertex& vertex = soup.vertices[used[i]];
        sector->positions[i] = vertex.position;
        sector->normals[i] = PackNormal(vertex.normal);
        sector->preLitColors[i] = vertex.color;
        sector->texCoords[0][i] = vertex.uv;
        engine::BBoxAddPoint(&box, &vertex.position);
    }
    for (std::size_t t = 0; t < mine.size(); ++t) {
        // The sector's own numbering is what lets the indices shrink to 16 bits; the counts below
        // set the limit at 65535 vertices and as many triangles.
        sector->triangles[t] = {mine[t].material,
                                {static_cast<std::uint16_t>(mine[t].vertex[0]),
                                 static_cast<std::uint16_t>(mine[t].vertex[1]),
                                 static_cast<std::uint16_t>(mine[t].vertex[2])}};
    }
    sector->box = box;
    sector->numVertices = static_cast<std::uint16_t>(used.size());
    sector->numTriangles = static_cast<std::uint16_t>(mine.size());
    return true;
}

engine::Material* PlainMaterial(engine::Rgba color) {
    engine::Material* material = engine::MaterialCreate();
    if (material != nullptr) {
        material->color = color;
    }
    return material;
}

bool AddPlainMaterials(engine::EngineWorld* world) {
    for (engine::Rgba color : {engine::Rgba{70, 140, 60, 255}, engine::Rgba{90, 90, 95, 255}}) {
        engine::Material* material = PlainMaterial(color);
        const bool added = material != nullptr && engine::MaterialListAppendMaterial(&world->materials, material) >= 0;
        // Gives up this function's hold whether or not the append worked; the list has to keep its
        // own.
        if (material != nullptr) {
            engine::MaterialDestroy(material);
        }
        if (!added) {
            return false;
        }
    }
    return true;
}

bool BuildSoup(engine::EngineWorld* world, Soup& soup) {
    AddGround(soup);
    AddRoad(soup);
    // One house and one tree serve all placements, because AddModel copies their geometry into the
    // soup.
    engine::Clump* house = MakeBoxHouse();
    engine::Clump* tree = MakeTree();
    const bool made = house != nullptr && tree != nullptr;
    if (made) {
        for (const Placement& at : kHouses) {
            AddModel(soup, world, house, at);
        }
        for (const Placement& at : kTrees) {
            AddModel(soup, world, tree, at);
        }
    }
    // Reached on failure too, so that a house made without a tree is still destroyed.
    for (engine::Clump* model : {house, tree}) {
        if (model != nullptr) {
            engine::ClumpDestroy(model);
        }
    }
    return made;
}

// The created world's one sector becomes the south-west quarter of a tree split on x, then on z, at the middle.
// Each piece joins the tree as soon as it exists, so that destroying the world frees whatever was made.
bool SplitIntoQuarters(engine::EngineWorld* world) {
    const engine::BBox whole = world->box;
    // The old meshes belong to the undivided sector; MakeKitWorld builds new ones once the
    // quarters are filled.
    engine::WorldDestroySectorMeshes(world);
    auto* southWest = static_cast<engine::WorldSector*>(world->root);
    engine::PlaneSector* root = engine::PlaneSectorCreate(engine::SectorTypePlaneX, kHalf, nullptr, nullptr, 0, 0);
    if (root == nullptr) {
        return false;
    }
    // From here the world no longer points at the old sector, so it must be hung below the new
    // root before this function returns.
    world->root = root;
    root->left = engine::PlaneSectorCreate(engine::SectorTypePlaneZ, kHalf, southWest, nullptr, 0, 0);
    if (root->left == nullptr) {
        // The failed call left null here. Putting the sector back keeps it in the tree, where
        // destroying the world can reach it.
        root->left = southWest;
        return false;
    }
    root->right = engine::PlaneSectorCreate(engine::SectorTypePlaneZ, kHalf, nullptr, nullptr, 0, 0);
    if (root->right == nullptr) {
        return false;
    }
    auto* west = static_cast<engine::PlaneSector*>(root->left);
    auto* east = static_cast<engine::PlaneSector*>(root->right);
    // Works on the empty slots themselves, so a sector is in the tree once it is created. The
    // whole world's box is provisional and FillSector replaces it.
    for (engine::Sector** quarter : {&west->right, &east->left, &east->right}) {
        *quarter = engine::WorldSectorCreate(&whole);
        if (*quarter == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

engine::EngineWorld* MakeKitWorld() {
    const engine::BBox whole{{kSize, kSize, kSize}, {0, 0, 0}};
    engine::EngineWorld* world = engine::WorldCreate(&whole);
    if (world == nullptr) {
        return nullptr;
    }
    world->flags = kWorldFlags;
    world->numTexCoordSets = 1;
    world->surface = engine::kUnitSurfaceProperties;
    Soup soup;
    // The order matters: the soup's first triangles already use the two plain materials' indices.
    if (!AddPlainMaterials(world) || !BuildSoup(world, soup)) {
        engine::WorldDestroy(world);
        return nullptr;
    }
    if (!SplitIntoQuarters(world)) {
        engine::WorldDestroy(world);
        return nullptr;
    }
    // These casts rely on the shape SplitIntoQuarters leaves when it returns true: three planes
    // over four sectors.
    auto* root = static_cast<engine::PlaneSector*>(world->root);
    auto* west = static_cast<engine::PlaneSector*>(root->left);
    auto* east = static_cast<engine::PlaneSector*>(root->right);
    const std::array<engine::WorldSector*, 4> quarters = {
        static_cast<engine::WorldSector*>(west->left), static_cast<engine::WorldSector*>(west->right),
        static_cast<engine::WorldSector*>(east->left), static_cast<engine::WorldSector*>(east->right)};
    for (std::size_t i = 0; i < quarters.size(); ++i) {
        // The index follows the order above: the first two are west, and odd ones lie north. Index
        // 1 therefore starts at x 0 and z 128.
        if (!FillSector(quarters[i], soup, i < 2 ? 0 : kHalf, i % 2 == 0 ? 0 : kHalf)) {
            engine::WorldDestroy(world);
            return nullptr;
        }
    }
    // Everything on a plane's left lies below its left extent, everything on its right above its right extent.
    west->leftExtent = quarters[0]->box.sup.z;
    west->rightExtent = quarters[1]->box.inf.z;
    east->leftExtent = quarters[2]->box.sup.z;
    east->rightExtent = quarters[3]->box.inf.z;
    // The two extents may overlap. The road spans x 124 to 132, and its quads split into a
    // triangle with its middle at about 126.7, which goes west, and one at about 129.3, which goes
    // east. West then reaches at least 132, and east begins at 124 or lower.
    root->leftExtent = std::max(quarters[0]->box.sup.x, quarters[1]->box.sup.x);
    root->rightExtent = std::min(quarters[2]->box.inf.x, quarters[3]->box.inf.x);
    // Has to follow the filling, as the meshes are made from the sectors' triangles.
    if (engine::WorldBuildSectorMeshes(world) == nullptr) {
        engine::WorldDestroy(world);
        return nullptr;
    }
    return world;
}

std::string WorldFile(const engine::EngineWorld* world) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
    if (stream == nullptr) {
        return {};
    }
    // The result is kept instead of returning early, so that the stream is closed and its buffer
    // freed after a failed write too.
    const bool written = engine::WorldStreamWrite(world, stream) != nullptr;
    engine::StreamMemory memory{};
    engine::StreamClose(stream, &memory);
    std::string bytes = written ? std::string(reinterpret_cast<const char*>(memory.start), memory.size) : std::string{};
    // Closing the stream handed its buffer over, and the string above holds a copy, so the buffer
    // is released here.
    engine::EngineFree(memory.start);
    return bytes;
}

// Either makes the full set or returns with no lights and a null root; callers can tell by the
// number of lights.
KitLights AddKitLights(engine::EngineWorld* world) {
    KitLights made;
    made.root = engine::FrameCreate();
    if (made.root == nullptr) {
        return made;
    }
    const engine::Vector3 xAxis{1, 0, 0};
    const engine::Vector3 yAxis{0, 1, 0};
    for (const KitLight& kind : kKitLights) {
        engine::Light* light = engine::LightCreate(kind.type);
        engine::EngineFrame* frame = light != nullptr ? engine::FrameCreate() : nullptr;
        if (frame == nullptr) {
            // Without a frame the light is not yet in `made`, so RemoveKitLights would miss it.
            if (light != nullptr) {
                engine::LightDestroy(light);
            }
            RemoveKitLights(world, made);
            return made;
        }
        // A light shines along its frame's z axis: down towards the north-east for the sun.
        engine::FrameRotate(frame, &xAxis, kind.pitch, engine::MatrixCombineReplace);
        // The order is pitch, heading, then position: moving first would swing the light about the
        // origin. For the sun, 40 down and 45 round turn the z axis into about (0.54, -0.64,
        // 0.54).
        engine::FrameRotate(frame, &yAxis, kind.heading, engine::MatrixCombinePostConcat);
        engine::FrameTranslate(frame, &kind.position, engine::MatrixCombinePostConcat);
        // Hanging the frame below the root lets RemoveKitLights free the frames with one call.
        engine::FrameAddChild(made.root, frame);
        engine::LightSetColor(light, &kind.color);
        engine::LightSetRadius(light, kind.radius);
        engine::LightSetFrame(light, frame);
        engine::WorldAddLight(world, light);
        made.lights.push_back(light);
    }
    return made;
}

void RemoveKitLights(engine::EngineWorld* world, KitLights& lights) {
    // Lights leave the world before they are destroyed, and go before the frames they stand on.
    // Clearing the list and the root afterwards makes a second call harmless, as after a failed
    // AddKitLights.
    for (engine::Light* light : lights.lights) {
        engine::WorldRemoveLight(world, light);
        engine::LightDestroy(light);
    }
    lights.lights.clear();
    if (lights.root != nullptr) {
        engine::FrameDestroyHierarchy(lights.root);
        lights.root = nullptr;
    }
}

std::string WorldSceneFile(const engine::EngineWorld* world, const KitLights& lights) {
    engine::FrameList frames{nullptr, 0};
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
    if (stream == nullptr) {
        return {};
    }
    // Writes the world, then the frames, then the lights, and stops at the first failure. Without
    // a root nothing is written and the result is empty.
    bool written = lights.root != nullptr && engine::FrameListInitialize(&frames, lights.root) != nullptr &&
                   engine::WorldStreamWrite(world, stream) != nullptr &&
                   engine::FrameListStreamWrite(&frames, stream) != nullptr;
    // In the frame list's order, which need not be the order the lights were made in.
    for (std::int32_t i = 1; written && i < frames.count; ++i) {
        // Index 0 is the root, which carries no light, so the loop begins at 1. A frame that no
        // light stands on fails the whole file.
        const auto on = std::find_if(lights.lights.begin(), lights.lights.end(), [&frames, i](const engine::Light* l) {
            return engine::LightGetFrame(l) == frames.frames[i];
        });
        written = on != lights.lights.end() && engine::LightStreamWrite(*on, stream) != nullptr;
    }
    engine::StreamMemory memory{};
    engine::StreamClose(stream, &memory);
    std::string bytes = written ? std::string(reinterpret_cast<const char*>(memory.start), memory.size) : std::string{};
    engine::EngineFree(memory.start);
    engine::FrameListDeinitialize(&frames);
    return bytes;
}

std::string KitWorldFile() {
    // Declared first so that it is destroyed last, after the world and the lights are gone.
    const ModelEngine started;
    if (!started.Started()) {
        return {};
    }
    engine::EngineWorld* world = MakeKitWorld();
    if (world == nullptr) {
        return {};
    }
    KitLights lights = AddKitLights(world);
    // An incomplete set of lights gives an empty string, not a darker scene.
    std::string bytes = lights.lights.size() == kKitLights.size() ? WorldSceneFile(world, lights) : std::string{};
    // Needs the world still alive, since it takes the lights out of it.
    RemoveKitLights(world, lights);
    engine::WorldDestroy(world);
    return bytes;
}

} // namespace modelkit
