#include "tools/modelkit/KitModels.h"

#include "engine/core/frame/FrameList.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/Texture.h"
#include "tools/modelkit/ModelEngine.h"

#include <array>

namespace modelkit {
namespace {

constexpr std::int32_t kBoxFaces = 6;
constexpr std::int32_t kFaceCorners = 4;
constexpr std::uint32_t kBoxFlags =
    engine::GeometryPositions | engine::GeometryNormals | engine::GeometryTextured | engine::GeometryLit;
constexpr std::uint8_t kLeafAlpha = 200;

struct Face {
    engine::Vector3 normal;
    engine::Vector3 u;
    engine::Vector3 v;
};

constexpr std::array<Face, kBoxFaces> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};
constexpr std::array<std::array<float, 2>, kFaceCorners> kCorners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

engine::Vector3 Scaled(const engine::Vector3& a, const engine::Vector3& half) {
    return {a.x * half.x, a.y * half.y, a.z * half.z};
}

// A material textured by the picture of that name.
engine::Material* TexturedMaterial(const char* texture, engine::Rgba color) {
    engine::Material* material = engine::MaterialCreate();
    engine::EngineTexture* named = material != nullptr ? engine::TextureCreate(nullptr) : nullptr;
    if (named == nullptr) {
        return material;
    }
    engine::TextureSetName(named, texture);
    engine::MaterialSetTexture(material, named);
    engine::TextureDestroy(named);
    material->color = color;
    return material;
}

// A box of the given half extents around `centre`, four vertices a face so that each face has its own normal.
engine::Geometry* BoxGeometry(const engine::Vector3& centre, const engine::Vector3& half, engine::Material* material) {
    engine::Geometry* box = engine::GeometryCreate(kBoxFaces * kFaceCorners, kBoxFaces * 2, kBoxFlags);
    if (box == nullptr) {
        return nullptr;
    }
    engine::MorphTarget& shape = box->morphTargets[0];
    for (std::int32_t f = 0; f < kBoxFaces; ++f) {
        const Face& face = kFaces[static_cast<std::size_t>(f)];
        for (std::int32_t c = 0; c < kFaceCorners; ++c) {
            const auto& corner = kCorners[static_cast<std::size_t>(c)];
            const engine::Vector3 unit =
                engine::Vector3Add(face.normal, engine::Vector3Add(engine::Vector3Scale(face.u, corner[0]),
                                                                   engine::Vector3Scale(face.v, corner[1])));
            const std::int32_t vertex = f * kFaceCorners + c;
            shape.positions[vertex] = engine::Vector3Add(centre, Scaled(unit, half));
            shape.normals[vertex] = face.normal;
            box->texCoords[0][vertex] = {(corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f};
        }
        const auto base = static_cast<std::uint16_t>(f * kFaceCorners);
        engine::TriangleSetVertexIndices(box, &box->triangles[2 * f], base, static_cast<std::uint16_t>(base + 1),
                                         static_cast<std::uint16_t>(base + 2));
        engine::TriangleSetVertexIndices(box, &box->triangles[2 * f + 1], base, static_cast<std::uint16_t>(base + 2),
                                         static_cast<std::uint16_t>(base + 3));
        engine::TriangleSetMaterial(box, &box->triangles[2 * f], material);
        engine::TriangleSetMaterial(box, &box->triangles[2 * f + 1], material);
    }
    engine::MorphTargetCalcBoundingSphere(&shape, &shape.sphere);
    engine::GeometryUnlock(box);
    return box;
}

// Hangs an atomic of the geometry on the frame; the atomic takes its own reference.
void AddPart(engine::Clump* clump, engine::EngineFrame* frame, engine::Geometry* geometry) {
    engine::Atomic* atomic = engine::AtomicCreate();
    engine::AtomicSetGeometry(atomic, geometry, 0);
    engine::AtomicSetFrame(atomic, frame);
    engine::ClumpAddAtomic(clump, atomic);
}

engine::EngineFrame* FrameAt(engine::EngineFrame* parent, const engine::Vector3& offset) {
    engine::EngineFrame* frame = engine::FrameCreate();
    engine::FrameTranslate(frame, &offset, engine::MatrixCombineReplace);
    if (parent != nullptr) {
        engine::FrameAddChild(parent, frame);
    }
    return frame;
}

// A clump on a new root frame with one box a part; every part's material is released to the geometries.
struct Part {
    engine::EngineFrame* frame;
    engine::Vector3 centre;
    engine::Vector3 half;
    const char* texture;
    engine::Rgba color;
};

engine::Clump* Assemble(engine::EngineFrame* root, const std::vector<Part>& parts) {
    engine::Clump* clump = engine::ClumpCreate();
    if (clump == nullptr) {
        engine::FrameDestroyHierarchy(root);
        return nullptr;
    }
    engine::ClumpSetFrame(clump, root);
    for (const Part& part : parts) {
        engine::Material* material = TexturedMaterial(part.texture, part.color);
        engine::Geometry* box = BoxGeometry(part.centre, part.half, material);
        engine::MaterialDestroy(material);
        if (box == nullptr) {
            engine::ClumpDestroy(clump);
            return nullptr;
        }
        AddPart(clump, part.frame, box);
        engine::GeometryDestroy(box);
    }
    return clump;
}

} // namespace

const std::vector<std::string>& KitModelTextureNames() {
    static const std::vector<std::string> names{"house_wall", "house_roof",  "tank_hull",      "tank_turret",
                                                "tree_bark",  "tree_leaves", "soldier_uniform"};
    return names;
}

engine::Clump* MakeBoxHouse() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    return Assemble(root, {{root, {0, 3, 0}, {5, 3, 4}, "house_wall", {230, 220, 190, 255}},
                           {root, {0, 7, 0}, {5.5f, 1, 4.5f}, "house_roof", {150, 40, 30, 255}}});
}

engine::Clump* MakeTankLikeVehicle() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    engine::EngineFrame* turret = FrameAt(root, {0, 2, -0.5f});
    engine::EngineFrame* barrel = FrameAt(turret, {0, 0.3f, 1.5f});
    return Assemble(root, {{root, {0, 1, 0}, {1.6f, 0.8f, 3}, "tank_hull", {80, 90, 60, 255}},
                           {turret, {0, 0.5f, 0}, {1, 0.5f, 1.2f}, "tank_turret", {90, 100, 70, 255}},
                           {barrel, {0, 0, 1.5f}, {0.12f, 0.12f, 1.5f}, "tank_turret", {60, 60, 60, 255}}});
}

engine::Clump* MakeTree() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    return Assemble(root, {{root, {0, 2, 0}, {0.3f, 2, 0.3f}, "tree_bark", {110, 80, 50, 255}},
                           {root, {0, 5.5f, 0}, {2, 2, 2}, "tree_leaves", {40, 140, 40, kLeafAlpha}}});
}

engine::Clump* MakeSoldierFigure(const std::string& skeletonFrameList) {
    const engine::StreamMemory memory{reinterpret_cast<std::byte*>(const_cast<char*>(skeletonFrameList.data())),
                                      static_cast<std::uint32_t>(skeletonFrameList.size())};
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessRead, &memory);
    engine::FrameList bones{nullptr, 0};
    const bool read = stream != nullptr && engine::FrameListStreamRead(stream, &bones) != nullptr;
    if (stream != nullptr) {
        engine::StreamClose(stream, nullptr);
    }
    if (!read || bones.count == 0) {
        return nullptr;
    }
    std::vector<Part> parts;
    for (std::int32_t i = 0; i < bones.count; ++i) {
        parts.push_back({bones.frames[i], {0, 0, 0}, {0.08f, 0.1f, 0.08f}, "soldier_uniform", {70, 80, 50, 255}});
    }
    engine::EngineFrame* root = bones.frames[0];
    engine::FrameListDeinitialize(&bones);
    return Assemble(root, parts);
}

std::vector<ModelFile> KitModelFiles(const std::string& skeletonFrameListChunk) {
    const ModelEngine started;
    std::vector<ModelFile> files;
    if (!started.Started() || skeletonFrameListChunk.size() < engine::kChunkHeaderSize) {
        return files;
    }
    const struct {
        const char* name;
        engine::Clump* clump;
    } models[] = {
        {"models/world/house.dff", MakeBoxHouse()},
        {"models/world/tree.dff", MakeTree()},
        {"models/units/tank.dff", MakeTankLikeVehicle()},
        {"models/units/soldier.dff", MakeSoldierFigure(skeletonFrameListChunk.substr(engine::kChunkHeaderSize))}};
    for (const auto& model : models) {
        if (model.clump != nullptr) {
            files.push_back({model.name, ClumpFile(model.clump)});
            engine::ClumpDestroy(model.clump);
        }
    }
    return files;
}

} // namespace modelkit
