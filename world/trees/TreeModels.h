#pragma once

#include "platform/d3d/Lighting.h"
#include "util/2d/Texture.h"
#include "world/trees/TreeSettings.h"

#include <cstdint>
#include <string>

class MeshSnapshot;

// Each tree species drawn from five levels of detail (4 nearest) and one texture, several species sharing a texture.
// They are kept as mesh snapshots that the trees send straight to the device, and exist only while translucent
// sorting is off.

constexpr std::int32_t kTreeLevels = 5;

// The species whose texture each species uses (its own number: its own texture).
std::int32_t TreeTextureSource(std::int32_t species);

// Replaces the species models and textures (nothing while sorting is on): the trees go first, as they point at them.
void ReleaseTrees();
// Frees the trees, every species model and texture, and empties the draw list; at shut-down.
void ClearTrees();
void LoadTreeModels();
// An empty name loads nothing; a missing level file leaves its slot as it was.
void LoadTreeSpecies(std::int32_t species, const std::string& name, std::int32_t source);
void SetNormalsUp(MeshSnapshot& snapshot);

// Null where the file was missing or the species is out of range.
const MeshSnapshot* TreeModel(std::int32_t species, std::int32_t level);
QN_Util::Texture* TreeTexture(std::int32_t species);

// Diffuse 0.75 grey, its alpha replaced per tree when drawing.
inline platform::d3d::Material TreeMaterial;
