#pragma once

#include "engine/world/atomic/Atomic.h"

#include <array>
#include <string_view>

#include <string>
#include <vector>

namespace modelkit {

// The default data set's models: original shapes of boxes, each material textured by a labelled picture of the
// data kit (named by the texture names below). The engine must be started with the model plugins; each is null when
// the engine runs out of objects.

// A farmhouse: stone walls with windows and doors and gable ends (one atomic), under a pitched roof (another).
engine::Clump* MakeBoxHouse();
// A hull, a turret on a frame of its own and a barrel on the turret's.
engine::Clump* MakeTankLikeVehicle();
// A trunk and a rounded crown of translucent leaves.
engine::Clump* MakeTree();
// The tree species of the default data set (the data kit writes their pictures, of the same names): five levels of
// detail each, "models/trees/<name>_<level>.dff". Each level is a few upright planes crossed about the trunk showing
// the species from the side, the nearer levels with more of them, flat planes across them showing the crown from
// above and a trunk of bark; all of one picture, laid out as the data kit paints it: the side view on its left half,
// the view from above in the top right quarter and the bark in the bottom right one.
enum class TreeShape { Broadleaf, Conifer, Hedge, Wire, Grass };
struct KitTreeModel {
    std::string_view name;
    float height;
    TreeShape shape = TreeShape::Broadleaf;
};
inline constexpr std::array<KitTreeModel, 6> kKitTreeModels = {{{"oak", 12.0f, TreeShape::Broadleaf},
                                                                {"maple", 10.0f, TreeShape::Broadleaf},
                                                                {"fir", 14.0f, TreeShape::Conifer},
                                                                {"bush", 3.5f, TreeShape::Hedge},
                                                                {"wire", 1.0f, TreeShape::Wire},
                                                                {"grass", 0.5f, TreeShape::Grass}}};
// One level of detail (0 farthest to 4 nearest) of a tree species, standing on the origin, as one atomic.
engine::Clump* MakeTreeSpeciesLevel(const KitTreeModel& tree, std::int32_t level);
constexpr std::int32_t kTreeLevels = 5;
// Models written besides the trees' levels: house, tree, tank, soldier, the tagged house and its two stages, the
// fallback house, the bush and the pond.
constexpr std::size_t kKitModelCount = 10;
// A flat pond 20 units square whose atomic stands on a frame 2.5 units above the model's origin (the water's drawing
// adds that offset to each placement); the water animation textures it.
engine::Clump* MakeWaterSurface();
inline constexpr float kWaterSurfaceLift = 2.5f;
// A skinned figure on a skeleton given as a frame-list chunk's contents (the data kit's soldier, whose root frame
// carries the animation hierarchy): one atomic on the root frame whose geometry holds a box on every bone, each
// box following its bone. The atomic is bound to the hierarchy and drawn through the skinning pipeline. Null when the
// skeleton cannot be read or has no hierarchy of all its frames. The engine must have the hierarchical animation and
// skinning plugins (AttachModelPlugins).
// The textures of a soldier figure: its uniform, and its head's (the bone of node id kHeadNodeId).
struct FigureTextures {
    const char* uniform = "soldier_uniform";
    const char* face = "soldier_uniform";
};
constexpr std::int32_t kHeadNodeId = 5;
// What a box of a figure shows of its pictures.
enum class FigurePicture {
    // The uniform's picture on every side.
    Uniform,
    // The face's picture upright on the side facing forward (+z), its bare skin on the others: a head.
    Face,
    // The face picture's bare skin on every side: a neck, a hand.
    Skin,
    // The brightest spot of the face picture, an eye's white, all over: a muzzle flash.
    Flash,
};
// The parts of the face picture the other boxes and sides take, as shares of its width and height from its top-left
// corner: a band across the forehead that holds nothing but skin, and a point on the left eye's white beside its
// pupil. The data kit paints its faces so.
inline constexpr engine::TexCoords kFaceSkinFrom{0.125f, 0.0625f};
inline constexpr engine::TexCoords kFaceSkinTo{0.875f, 0.25f};
inline constexpr engine::TexCoords kFaceFlashPoint{21.5f / 64.0f, 29.5f / 64.0f};
// A box of a shaped figure: on the bone of the node id, its half extents around `centre` (from the bone's joint, in
// the modelled pose), showing its pictures as `picture` says.
struct FigureBox {
    std::int32_t nodeId;
    engine::Vector3 centre;
    engine::Vector3 half;
    FigurePicture picture;
};
// With no boxes given, one small box on every bone, the head's a face.
engine::Clump* MakeSoldierFigure(const std::string& skeletonFrameList, const FigureTextures& textures = {},
                                 const std::vector<FigureBox>& boxes = {});

// The names of the pictures the models' materials are textured with.
const std::vector<std::string>& KitModelTextureNames();

struct ModelFile {
    std::string name; // in the data set, lower case, with forward slashes
    std::string bytes;
};

// Every model as the engine writes it (kKitModelCount of them when the engine made them all), the soldier from the
// skeleton's frame-list chunk (header included).
std::vector<ModelFile> KitModelFiles(const std::string& skeletonFrameListChunk);

} // namespace modelkit
