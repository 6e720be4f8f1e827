/*
 * Builds the kit's models in memory and writes them out as files. Boxes are the basic shape:
 * FillBox writes one into a geometry, Assemble puts each box on a frame of a clump, and
 * SkinnedFigure packs many into one geometry bound to a skeleton's bones. The assembling functions
 * take over the frame tree they are given, so on failure they destroy it and return null.
 * KitModelFiles needs a started engine, writes each clump to bytes and then destroys it.
 */
#include "tools/modelkit/KitModels.h"

#include "engine/core/frame/FrameList.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "tools/modelkit/KitMesh.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/TaggedModels.h"
#include "tools/modelkit/world/KitBuildings.h"

#include <algorithm>
#include <array>

namespace modelkit {
namespace {

constexpr std::int32_t kBoxFaces = 6;
constexpr std::int32_t kFaceCorners = 4;
// Corners are not shared between faces, so a box takes 24 vertices and 12 triangles.
constexpr std::int32_t kBoxVertices = kBoxFaces * kFaceCorners;
constexpr std::int32_t kBoxTriangles = kBoxFaces * 2;
constexpr std::uint32_t kBoxFlags =
    engine::GeometryPositions | engine::GeometryNormals | engine::GeometryTextured | engine::GeometryLit;
constexpr std::uint8_t kLeafAlpha = 200;
constexpr engine::Rgba kUniform{70, 80, 50, 255};
// Half extents of the box a bone gets when the caller gives no boxes of its own.
constexpr engine::Vector3 kLimbHalf{0.08f, 0.1f, 0.08f};

// One side of a box of half extent 1: the way it faces and the two axes in its plane along which
// its corners and its picture are laid out.
struct Face {
    engine::Vector3 normal;
    engine::Vector3 u;
    engine::Vector3 v;
};

// The order counts: kFrontSide and the window arrays index the sides by their place in this table.
constexpr std::array<Face, kBoxFaces> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};
// Corner positions along a face's u and v axes, in order around the face.
constexpr std::array<std::array<float, 2>, kFaceCorners> kCorners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

// Stretches the unit box to its half extents, axis by axis.
engine::Vector3 Scaled(const engine::Vector3& a, const engine::Vector3& half) {
    return {a.x * half.x, a.y * half.y, a.z * half.z};
}

// The rectangle of its picture a side of a box shows: `from` at the side's corner (-1, -1) along its u and v axes,
// `to` at its corner (1, 1).
struct SideWindow {
    // May lie beyond `to` on either axis, which flips the picture that way; when both are the same
    // point the whole side shows a single spot of the picture.
    engine::TexCoords from;
    engine::TexCoords to;
};
using BoxWindows = std::array<SideWindow, kBoxFaces>;
constexpr SideWindow kWholePicture{{0, 0}, {1, 1}};
constexpr BoxWindows kWholeOnEverySide{kWholePicture, kWholePicture, kWholePicture,
                                       kWholePicture, kWholePicture, kWholePicture};
// The place of the +z side in kFaces.
constexpr std::size_t kFrontSide = 4;

// Box `box` of a geometry made for boxes: its half extents around `centre`, four vertices a face so that each face
// has its own normal.
void FillBox(engine::Geometry* geometry, std::int32_t box, const engine::Vector3& centre, const engine::Vector3& half,
             engine::Material* material, const BoxWindows& windows = kWholeOnEverySide) {
    engine::MorphTarget& shape = geometry->morphTargets[0];
    for (std::int32_t f = 0; f < kBoxFaces; ++f) {
        const Face& face = kFaces[static_cast<std::size_t>(f)];
        const SideWindow& window = windows[static_cast<std::size_t>(f)];
        // Boxes follow each other in the arrays, so one geometry can hold many: face 2 of box 1
        // starts at vertex (6 + 2) * 4 = 32, and its triangles are 16 and 17.
        const std::int32_t base = (box * kBoxFaces + f) * kFaceCorners;
        for (std::int32_t c = 0; c < kFaceCorners; ++c) {
            const auto& corner = kCorners[static_cast<std::size_t>(c)];
            // Steps from the box's middle out to the face and then along it to the corner: corner
            // 0 of the +x side is (1, 0, 0) - (0, 0, 1) - (0, 1, 0) = (1, -1, -1).
            const engine::Vector3 unit =
                engine::Vector3Add(face.normal, engine::Vector3Add(engine::Vector3Scale(face.u, corner[0]),
                                                                   engine::Vector3Scale(face.v, corner[1])));
            shape.positions[base + c] = engine::Vector3Add(centre, Scaled(unit, half));
            shape.normals[base + c] = face.normal;
            // Brings the corner from -1 .. 1 to 0 .. 1 and uses that to go from one end of the
            // window to the other. With a window from (1, 1) to (0, 0), corner (1, -1) gets uv (0,
            // 1).
            const float u = (corner[0] + 1) * 0.5f;
            const float v = (corner[1] + 1) * 0.5f;
            geometry->texCoords[0][base + c] = {window.from.u + (window.to.u - window.from.u) * u,
                                                window.from.v + (window.to.v - window.from.v) * v};
        }
        // Wound as the engine draws a front face (seen from outside the box): corners 0, 3, 2, then 0, 2, 1.
        // Wound the other way a box showed its inner faces, lit from the wrong side.
        const auto first = static_cast<std::uint16_t>(base);
        engine::GeometryTriangle* pair = &geometry->triangles[2 * (box * kBoxFaces + f)];
        engine::TriangleSetVertexIndices(geometry, &pair[0], first, static_cast<std::uint16_t>(first + 3),
                                         static_cast<std::uint16_t>(first + 2));
        engine::TriangleSetVertexIndices(geometry, &pair[1], first, static_cast<std::uint16_t>(first + 2),
                                         static_cast<std::uint16_t>(first + 1));
        engine::TriangleSetMaterial(geometry, &pair[0], material);
        engine::TriangleSetMaterial(geometry, &pair[1], material);
    }
}

// A geometry with room for `boxes` boxes, filled by the caller.
engine::Geometry* BoxesGeometry(std::int32_t boxes) {
    // The geometry comes back still locked and without contents; FillBox has to run for every box
    // before FinishBoxes closes it.
    return engine::GeometryCreate(boxes * kBoxVertices, boxes * kBoxTriangles, kBoxFlags);
}

// Its sphere and meshes once every box is in.
void FinishBoxes(engine::Geometry* geometry) {
    engine::MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
    engine::GeometryUnlock(geometry);
}

engine::Geometry* BoxGeometry(const engine::Vector3& centre, const engine::Vector3& half, engine::Material* material) {
    engine::Geometry* box = BoxesGeometry(1);
    if (box != nullptr) {
        FillBox(box, 0, centre, half, material);
        FinishBoxes(box);
    }
    return box;
}

} // namespace

// Makes a material that refers to its picture by name alone, with no image loaded. The colour is
// set only when the texture could be made; without one the material comes back as it was created,
// and without a material the result is null.
engine::Material* TexturedMaterial(const char* texture, engine::Rgba color) {
    engine::Material* material = engine::MaterialCreate();
    engine::EngineTexture* named = material != nullptr ? engine::TextureCreate(nullptr) : nullptr;
    if (named == nullptr) {
        return material;
    }
    engine::TextureSetName(named, texture);
    engine::MaterialSetTexture(material, named);
    // The material holds the texture now, so only the local hold is given up.
    engine::TextureDestroy(named);
    material->color = color;
    return material;
}

// Ties a geometry to a frame and adds it to the clump. The caller keeps its own hold on the
// geometry and destroys it afterwards, which is what lets AssembleShared pass the same one many
// times.
engine::Atomic* AddGeometryAtomic(engine::Clump* clump, engine::EngineFrame* frame, engine::Geometry* geometry) {
    engine::Atomic* atomic = engine::AtomicCreate();
    engine::AtomicSetGeometry(atomic, geometry, 0);
    engine::AtomicSetFrame(atomic, frame);
    engine::ClumpAddAtomic(clump, atomic);
    return atomic;
}

// Makes a frame moved by `offset` from its parent, or a root when the parent is null. A child's
// offset is relative to the parent, so moving or turning the parent carries it along.
engine::EngineFrame* FrameAt(engine::EngineFrame* parent, const engine::Vector3& offset) {
    engine::EngineFrame* frame = engine::FrameCreate();
    engine::FrameTranslate(frame, &offset, engine::MatrixCombineReplace);
    if (parent != nullptr) {
        engine::FrameAddChild(parent, frame);
    }
    return frame;
}

// Makes one atomic with a geometry of its own for each part, in the order given. The root has to
// be the top of the tree that holds every part's frame, because the clump owns and destroys that
// tree as a whole.
engine::Clump* Assemble(engine::EngineFrame* root, const std::vector<Part>& parts) {
    engine::Clump* clump = engine::ClumpCreate();
    if (clump == nullptr) {
        // The clump does not own the frames yet, so they are destroyed directly; after
        // ClumpSetFrame, ClumpDestroy takes them with it.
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
        AddGeometryAtomic(clump, part.frame, box);
        // The atomic keeps the box, and the box its material, once the local holds are gone.
        engine::GeometryDestroy(box);
    }
    return clump;
}

// The geometries are made without the flag that multiplies by the material's colour, so this
// switches it on for each atomic's geometry. Setting it twice on a shared geometry changes
// nothing.
void TintParts(engine::Clump* clump) {
    engine::ClumpForAllAtomics(
        clump,
        [](engine::Atomic* atomic, void*) {
            atomic->geometry->flags |= engine::GeometryModulateMaterialColor;
            return atomic;
        },
        nullptr);
}

// Makes the box once and shows that same geometry on each of the frames, so a change to it shows
// on all of them. The box's own frame is not used; an empty list of frames gives a clump without
// atomics.
engine::Clump* AssembleShared(engine::EngineFrame* root, const std::vector<engine::EngineFrame*>& frames,
                              const Part& box) {
    engine::Clump* clump = engine::ClumpCreate();
    if (clump == nullptr) {
        engine::FrameDestroyHierarchy(root);
        return nullptr;
    }
    engine::ClumpSetFrame(clump, root);
    engine::Material* material = TexturedMaterial(box.texture, box.color);
    engine::Geometry* geometry = BoxGeometry(box.centre, box.half, material);
    engine::MaterialDestroy(material);
    if (geometry == nullptr) {
        engine::ClumpDestroy(clump);
        return nullptr;
    }
    for (engine::EngineFrame* frame : frames) {
        AddGeometryAtomic(clump, frame, geometry);
    }
    // Drops the local hold after the last atomic has taken its own.
    engine::GeometryDestroy(geometry);
    return clump;
}

namespace {

// What each side of a figure's box shows of its picture. A side's v axis points up the model (and the front's u axis
// to the model's right) while a picture's rows run down, so the face is turned half round to stand upright.
BoxWindows FigureWindows(FigurePicture picture) {
    const SideWindow skin{kFaceSkinFrom, kFaceSkinTo};
    switch (picture) {
        case FigurePicture::Uniform:
            return kWholeOnEverySide;
        case FigurePicture::Face: {
            BoxWindows windows{skin, skin, skin, skin, skin, skin};
            // The other five sides keep plain skin, so the features appear only on the side facing
            // +z.
            windows[kFrontSide] = {{1, 1}, {0, 0}};
            return windows;
        }
        case FigurePicture::Skin:
            return {skin, skin, skin, skin, skin, skin};
        case FigurePicture::Flash: {
            // Both ends of the window are the same point, so the sides take one flat colour from
            // the picture.
            const SideWindow point{kFaceFlashPoint, kFaceFlashPoint};
            return {point, point, point, point, point, point};
        }
    }
    // Reached only for a value outside the enumeration, which is then shown like a uniform.
    return kWholeOnEverySide;
}

// The boxes on the bones, in the modelled pose (the skeleton's own), each box's vertices following its bone alone.
// Vertices lie where the bones' world matrices put them, and each bone's skin-to-bone matrix undoes its world matrix.
engine::Geometry* SkinnedFigure(const std::vector<engine::EngineFrame*>& frames, const engine::Hierarchy* hierarchy,
                                const FigureTextures& textures, const std::vector<FigureBox>& shape) {
    // A copy, because an empty list is filled below with one limb box for each bone, centred on
    // the joint; the head's box alone shows the face.
    std::vector<FigureBox> boxes = shape;
    if (boxes.empty()) {
        for (engine::EngineFrame* frame : frames) {
            const std::int32_t node = engine::FrameGetNodeId(frame);
            boxes.push_back(
                {node, {0, 0, 0}, kLimbHalf, node == kHeadNodeId ? FigurePicture::Face : FigurePicture::Uniform});
        }
    }
    const auto count = static_cast<std::int32_t>(boxes.size());
    engine::Material* material = TexturedMaterial(textures.uniform, kUniform);
    engine::Material* face = TexturedMaterial(textures.face, kUniform);
    engine::Geometry* figure = BoxesGeometry(count);
    std::vector<engine::Matrix> skinToBone(frames.size(), engine::kMatrixIdentity);
    // Each vertex gives its whole weight to its first bone and none to the other three, so boxes
    // move rigidly and do not bend at the joints.
    std::vector<engine::SkinVertexWeights> weights(static_cast<std::size_t>(count * kBoxVertices),
                                                   engine::SkinVertexWeights{{1, 0, 0, 0}});
    std::vector<std::uint32_t> indices(weights.size(), 0);
    for (engine::EngineFrame* frame : frames) {
        // Matrices are stored by the hierarchy's node index, which need not be the frame's place
        // in the list. The caller has checked that there are as many nodes as frames, so the
        // vector has a slot for each node.
        const std::int32_t node = engine::HierarchyGetNodeIndex(hierarchy, engine::FrameGetNodeId(frame));
        engine::MatrixInvert(&skinToBone[static_cast<std::size_t>(node)], engine::FrameGetWorldMatrix(frame));
    }
    // When no geometry could be made the loop is skipped, and both materials are still given up
    // below.
    for (std::int32_t box = 0; figure != nullptr && box < count; ++box) {
        const FigureBox& part = boxes[static_cast<std::size_t>(box)];
        const auto bone = std::find_if(frames.begin(), frames.end(), [&](engine::EngineFrame* frame) {
            return engine::FrameGetNodeId(frame) == part.nodeId;
        });
        // A box that names a node the skeleton does not have fails the whole figure. Breaking out
        // rather than returning leads to the shared clean-up of the materials.
        if (bone == frames.end()) {
            engine::GeometryDestroy(figure);
            figure = nullptr;
            break;
        }
        // The skeleton's bones are not turned in the modelled pose: a box lies along the model's axes.
        const engine::Vector3 joint = engine::FrameGetWorldMatrix(*bone)->position;
        // Skin and flash boxes also use the face material, since their windows are cut from the
        // same picture.
        const bool onFace = part.picture != FigurePicture::Uniform;
        FillBox(figure, box, engine::Vector3Add(joint, part.centre), part.half, onFace ? face : material,
                FigureWindows(part.picture));
        const std::int32_t node = engine::HierarchyGetNodeIndex(hierarchy, part.nodeId);
        // Binds the box's 24 vertices to its bone: box 2 fills entries 48 to 71.
        std::fill_n(indices.begin() + box * kBoxVertices, kBoxVertices, static_cast<std::uint32_t>(node));
    }
    // The boxes' triangles hold the materials by now, so these calls are right whether or not the
    // figure was made.
    engine::MaterialDestroy(material);
    engine::MaterialDestroy(face);
    if (figure == nullptr) {
        return nullptr;
    }
    FinishBoxes(figure);
    engine::Skin* skin = engine::SkinCreate(figure->numVertices, static_cast<std::int32_t>(frames.size()), true,
                                            weights.data(), indices.data(), skinToBone.data());
    if (skin == nullptr) {
        // Until it is returned, the geometry belongs to this function, which has to destroy it on
        // failure.
        engine::GeometryDestroy(figure);
        return nullptr;
    }
    engine::GeometrySetSkin(figure, skin);
    return figure;
}

} // namespace

const std::vector<std::string>& KitModelTextureNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<std::string> names{
        "house_wall",  "house_roof",      "tank_hull",          "tank_turret",      "tree_bark",
        "tree_leaves", "soldier_uniform", kBuildingWallTexture, "qn_us_grenade_qz", "qn_ge_grenade_qz"};
    return names;
}

// The barrel's frame hangs below the turret's, so turning the turret swings the barrel with it. At
// rest the barrel's frame is at (0, 2.3, 1), and its box starts there and reaches 3 forward, so it
// pivots at its rear end.
engine::Clump* MakeTankLikeVehicle() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    engine::EngineFrame* turret = FrameAt(root, {0, 2, -0.5f});
    engine::EngineFrame* barrel = FrameAt(turret, {0, 0.3f, 1.5f});
    return Assemble(root, {{root, {0, 1, 0}, {1.6f, 0.8f, 3}, "tank_hull", {80, 90, 60, 255}},
                           {turret, {0, 0.5f, 0}, {1, 0.5f, 1.2f}, "tank_turret", {90, 100, 70, 255}},
                           {barrel, {0, 0, 1.5f}, {0.12f, 0.12f, 1.5f}, "tank_turret", {60, 60, 60, 255}}});
}

// The trunk is open at its top at y = 4; the crown spans 3.5 to 7.5 and covers the opening.
engine::Clump* MakeTree() {
    KitMesh trunk;
    trunk.AddUprightSides({0, 0, 0}, 4.0f, 0.3f, 0.3f, {0, 0}, {1, 1});
    KitMesh crown;
    AddFacetedBall(crown, {0, 5.5f, 0}, {2.2f, 2.0f, 2.2f});
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    return AssembleMeshes(root, {{root, trunk, "tree_bark", {110, 80, 50, 255}},
                                 {root, crown, "tree_leaves", {40, 140, 40, kLeafAlpha}}});
}

engine::Clump* MakeWaterSurface() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    // The lift sits on a child frame so that the root itself stays at the origin.
    engine::EngineFrame* surface = FrameAt(root, {0, kWaterSurfaceLift, 0});
    return Assemble(root, {{surface, {0, 0, 0}, {10, 0.05f, 10}, "house_wall", {255, 255, 255, 255}}});
}

// Reads a skeleton from a frame list and gives it a skinned body of boxes, or returns null if any
// step fails. The string has to hold the list's contents without its chunk header, which
// KitModelFiles cuts off for its own figure.
engine::Clump* MakeSoldierFigure(const std::string& skeletonFrameList, const FigureTextures& textures,
                                 const std::vector<FigureBox>& boxes) {
    // The stream's memory block takes a writable pointer, hence the cast; the stream is opened for
    // reading only, so the string is not written to.
    const engine::StreamMemory memory{reinterpret_cast<std::byte*>(const_cast<char*>(skeletonFrameList.data())),
                                      static_cast<std::uint32_t>(skeletonFrameList.size())};
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessRead, &memory);
    engine::FrameList bones{nullptr, 0};
    const bool read = stream != nullptr && engine::FrameListStreamRead(stream, &bones) != nullptr;
    if (stream != nullptr) {
        // Closed before the result is looked at, so that no early return leaves it open.
        engine::StreamClose(stream, nullptr);
    }
    if (!read || bones.count == 0) {
        return nullptr;
    }
    engine::EngineFrame* root = bones.frames[0];
    engine::Hierarchy* hierarchy = engine::FrameGetHierarchy(root);
    // Copied before FrameListDeinitialize gives up the list's array; the frames themselves live on
    // under the root.
    std::vector<engine::EngineFrame*> frames(bones.frames, bones.frames + bones.count);
    engine::FrameListDeinitialize(&bones);
    // SkinnedFigure sizes its bone matrices by the number of frames but fills them by node index,
    // so the two counts must agree.
    if (hierarchy == nullptr || hierarchy->nodeCount != static_cast<std::int32_t>(frames.size())) {
        engine::FrameDestroyHierarchy(root);
        return nullptr;
    }
    engine::Geometry* figure = SkinnedFigure(frames, hierarchy, textures, boxes);
    // No clump is tried without a figure, so one test of the clump covers both failures. The
    // frames are still unowned at this point and are destroyed by hand.
    engine::Clump* clump = figure != nullptr ? engine::ClumpCreate() : nullptr;
    if (clump == nullptr) {
        if (figure != nullptr) {
            engine::GeometryDestroy(figure);
        }
        engine::FrameDestroyHierarchy(root);
        return nullptr;
    }
    engine::ClumpSetFrame(clump, root);
    // One atomic on the root carries the whole body, since the vertices already lie where the
    // bones' world matrices put them.
    engine::Atomic* atomic = AddGeometryAtomic(clump, root, figure);
    engine::GeometryDestroy(figure);
    engine::SkinAtomicSetType(atomic, static_cast<std::int32_t>(engine::kSkinAtomicType));
    // The skin's bone indices were looked up in this hierarchy, so the atomic has to be given the
    // same one.
    engine::SkinAtomicSetHierarchy(atomic, hierarchy);
    return clump;
}

std::vector<ModelFile> KitModelFiles(const std::string& skeletonFrameListChunk) {
    const ModelEngine started;
    std::vector<ModelFile> files;
    // The length test also protects the substr below, which throws when its start lies past the
    // end; a chunk of just a header gives an empty list.
    if (!started.Started() || skeletonFrameListChunk.size() < engine::kChunkHeaderSize) {
        return files;
    }
    // All ten clumps are made before the first is written, so they are in memory together. The
    // names that share a maker still get a clump each, as every one is destroyed separately.
    const struct {
        const char* name;
        engine::Clump* clump;
    } models[] = {
        {"models/world/house.dff", MakeBoxHouse()},
        {"models/world/tree.dff", MakeTree()},
        {"models/wrenns_objects/water_2.dff", MakeWaterSurface()},
        {"models/units/tank.dff", MakeTankLikeVehicle()},
        {"models/units/soldier.dff", MakeFigureBelowBareRoot(skeletonFrameListChunk.substr(engine::kChunkHeaderSize))},
        {"models/buildings/house_vm_01.dff", MakeTaggedHouse(0)},
        {"models/buildings/house_vm_01d1.dff", MakeTaggedHouse(1)},
        {"models/buildings/house_vm_01d2.dff", MakeTaggedHouse(2)},
        {"models/buildings/house_a_01.dff", MakeBoxHouse()},
        {"models/wrenns_objects/bush_01.dff", MakeTree()}};
    for (const auto& model : models) {
        // A model that could not be made is left out and the rest are still written, so callers
        // cannot count on a fixed number of files.
        if (model.clump != nullptr) {
            files.push_back({model.name, ClumpFile(model.clump)});
            engine::ClumpDestroy(model.clump);
        }
    }
    for (const KitTreeModel& tree : kKitTreeModels) {
        for (std::int32_t level = 0; level < kTreeLevels; ++level) {
            // Tree levels are made, written and destroyed one at a time, and a level that gives
            // null is skipped. The level ends the name, from _0 up to _ and kTreeLevels - 1.
            if (engine::Clump* clump = MakeTreeSpeciesLevel(tree, level)) {
                files.push_back({"models/trees/" + std::string(tree.name) + "_" + std::to_string(level) + ".dff",
                                 ClumpFile(clump)});
                engine::ClumpDestroy(clump);
            }
        }
    }
    return files;
}

} // namespace modelkit
