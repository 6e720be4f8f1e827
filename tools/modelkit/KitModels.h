#pragma once

#include "engine/world/atomic/Atomic.h"

#include <string>
#include <vector>

namespace modelkit {

// The default data set's models: original shapes of boxes, each material textured by a labelled picture of the
// data kit (named by the texture names below). The engine must be started with the model plugins; each is null when
// the engine runs out of objects.

// Walls and a roof.
engine::Clump* MakeBoxHouse();
// A hull, a turret on a frame of its own and a barrel on the turret's.
engine::Clump* MakeTankLikeVehicle();
// A trunk and a crown of translucent leaves.
engine::Clump* MakeTree();
// A flat pond 20 units square whose atomic stands on a frame 2.5 units above the model's origin (the water's drawing
// adds that offset to each placement); the water animation textures it.
engine::Clump* MakeWaterSurface();
inline constexpr float kWaterSurfaceLift = 2.5f;
// A skinned figure on a skeleton given as a frame-list chunk's contents (the data kit's soldier, whose root frame
// carries the animation hierarchy): one atomic on the root frame whose geometry holds a box on every bone, each
// box following its bone. The atomic is bound to the hierarchy and drawn through the skinning pipeline. Null when the
// skeleton cannot be read or has no hierarchy of all its frames. The engine must have the hierarchical animation and
// skinning plugins (AttachModelPlugins).
engine::Clump* MakeSoldierFigure(const std::string& skeletonFrameList);

// The names of the pictures the models' materials are textured with.
const std::vector<std::string>& KitModelTextureNames();

struct ModelFile {
    std::string name; // in the data set, lower case, with forward slashes
    std::string bytes;
};

// Every model as the engine writes it, the soldier from the skeleton's frame-list chunk (header included).
std::vector<ModelFile> KitModelFiles(const std::string& skeletonFrameListChunk);

} // namespace modelkit
