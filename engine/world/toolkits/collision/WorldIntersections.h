#pragma once

#include "engine/core/camera/Camera.h"
#include "engine/world/toolkits/collision/Intersection.h"

#include <cstdint>

namespace engine {

// Queries over a whole world: its sector tree walked with the primitive, each sector reached handed on with its
// triangles or its tied atomics. Every callback returns null to stop the whole query. The atomic query is not
// re-entrant: it marks each atomic it tests with the query's stamp.
using WorldSectorIntersectionCallback = WorldSector* (*)(Intersection* intersection, WorldSector* sector, void* data);
using WorldTriangleIntersectionCallback = CollisionTriangle* (*)(Intersection* intersection, WorldSector* sector,
                                                                 CollisionTriangle* triangle, float distance,
                                                                 void* data);
// The distance: for a line, the projection of the atomic's bounding-sphere centre along it (0 at the start, 1 at
// the end); for a point or sphere, the centres' separation over the sum of the radii; 0 for a box.
using WorldAtomicIntersectionCallback = Atomic* (*)(Intersection* intersection, WorldSector* sector, Atomic* atomic,
                                                    float distance, void* data);

// Line, point, sphere, box and atomic (the sectors it is tied to); null for another type (error 0).
EngineWorld* WorldForAllWorldSectorIntersections(EngineWorld* world, Intersection* intersection,
                                                 WorldSectorIntersectionCallback callback, void* data);
// Line, sphere, box and atomic (its world bounding sphere); null for a point or another type (error 0).
EngineWorld* WorldForAllIntersections(EngineWorld* world, Intersection* intersection,
                                      WorldTriangleIntersectionCallback callback, void* data);
// Line, point, sphere, box and atomic; each atomic whose collision flag is set is tested at most once per query, by
// its world bounding sphere, an atomic intersection never against its own atomic.
EngineWorld* WorldForAllAtomicIntersections(EngineWorld* world, Intersection* intersection,
                                            WorldAtomicIntersectionCallback callback, void* data);

// The sectors the segment [start, end] passes, front to back from its start, each with the part of the segment
// that reached it; false when the callback ended the walk.
using SectorOnLineCallback = bool (*)(WorldSector* sector, const Vector3& start, const Vector3& end, void* context);
bool WorldForAllSectorsOnLine(EngineWorld* world, const Vector3& start, const Vector3& end, const LineSlopes& slopes,
                              SectorOnLineCallback callback, void* context);

// The world line under a pixel of the camera's frame buffer (x right, y down, not limited to it): from the near
// clip plane to the far one.
Camera* CameraCalcPixelRay(Camera* camera, Line* line, const Vector2* pixel);
// The atomic whose bounding sphere the line meets first: among the atomics of the first sector with a hit, the one
// whose centre projects nearest the start. Null for none.
Atomic* WorldPickAtomicOnLine(EngineWorld* world, const Line* line);
// The pick along the pixel's ray in the camera's world; null without a world.
Atomic* CameraPickAtomicOnPixel(Camera* camera, const Vector2* pixel);

} // namespace engine
