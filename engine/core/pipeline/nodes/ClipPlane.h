#pragma once

#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/pipeline/StandardClusters.h"

#include <cstdint>

namespace engine {

// A polygon is a run of vertex indices in a ring of 16 slots; positions advance modulo 16.
constexpr std::uint32_t kClipRingSize = 16;

// Makes the vertex where an edge from the outside vertex to the inside one meets a plane: its camera and screen
// records, with its clip flags; t, the fraction of the way from the outside vertex.
using ClipInterpolator = float (*)(CameraSpaceVertex* newCamera, const CameraSpaceVertex* outsideCamera,
                                   const CameraSpaceVertex* insideCamera, ScreenSpaceVertex* newScreen,
                                   const ScreenSpaceVertex* outsideScreen, const ScreenSpaceVertex* insideScreen);

// The planes in the order the interpolator tables hold them.
enum ClipPlaneIndex : std::uint32_t {
    ClipPlaneNear,
    ClipPlaneFar,
    ClipPlaneYBelow,
    ClipPlaneYAbove,
    ClipPlaneXBelow,
    ClipPlaneXAbove,
    ClipPlaneCount,
};

// The six interpolators of a projection, in ClipPlaneIndex order.
const ClipInterpolator* ClipInterpolators(bool perspective);
// The near and far clip distances the interpolators cut at: the clipping nodes set them from the camera.
void ClipSetDepthRange(float nearClip, float farClip);

// Cuts the run [start, end) of the ring against the plane whose flag is given: the clipped polygon follows it in the
// ring, start moves to the old end and end behind the new run. New vertices go to the end of the camera and screen
// arrays (and a record of each to the interpolants when given). The clipped polygon's index count; 0, dropping the
// polygon, when the arrays have no room for another vertex.
std::uint32_t ClipPolygonAgainstPlane(Cluster* cameraVertices, Cluster* screenVertices, Cluster* interpolants,
                                      std::uint16_t* ring, std::uint32_t* start, std::uint32_t* end,
                                      std::uint8_t planeFlag, ClipInterpolator interpolator);
// The same for the line at the start of the run: 0 or 2 indices, the line reversed.
std::uint32_t ClipLineAgainstPlane(Cluster* cameraVertices, Cluster* screenVertices, std::uint16_t* ring,
                                   std::uint32_t* start, std::uint32_t* end, std::uint8_t planeFlag,
                                   ClipInterpolator interpolator);

} // namespace engine
