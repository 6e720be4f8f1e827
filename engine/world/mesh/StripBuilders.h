#pragma once

#include "engine/world/mesh/Mesh.h"

namespace engine {

// The strip builders a strip owner's header can be built with (MeshSetStripBuilder). Each gives one strip per
// material holding every triangle of it, strips joined by repeated indices; they differ in where each strip
// starts and in whether the joins keep every triangle facing the way it was stored. Triangles that repeat a
// vertex draw nothing and are left out. Null when memory runs out, or when there are more materials than a header
// counts.
MeshHeader* StripBuildDefault(MeshBuild* build, void* userData);
MeshHeader* StripBuildIgnoreWinding(MeshBuild* build, void* userData);
// Starts each strip in the direction whose trial strip is longest.
MeshHeader* StripBuildTrials(MeshBuild* build, void* userData);
MeshHeader* StripBuildTrialsIgnoreWinding(MeshBuild* build, void* userData);
// Starts each strip where a strip tried from every free triangle wastes least: slow, for small meshes.
MeshHeader* StripBuildExhaustive(MeshBuild* build, void* userData);
MeshHeader* StripBuildExhaustiveIgnoreWinding(MeshBuild* build, void* userData);
// One three-index strip per triangle, in build order, unsorted; serial 0.
MeshHeader* StripBuildTrivial(MeshBuild* build, void* userData);

} // namespace engine
