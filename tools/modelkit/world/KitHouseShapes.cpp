/*
 * Adds walls and pitched roofs to a mesh as textured quads and triangles with explicit facing
 * directions. A wall's corners come from At, which works in fractions of the wall's half sizes, so
 * one set of corner numbers serves walls of any heading. Both functions append to the caller's
 * mesh, and several pieces can share one.
 */
#include "tools/modelkit/world/KitHouseShapes.h"

#include "engine/core/math/Vector.h"

namespace modelkit {
namespace {

// Keeps picture coordinates half a texel inside a 64 texel picture, so filtering does not blend in
// the rows beyond a facade's edge.
constexpr float kHalfTexel = 0.5f / 64.0f;

// The point at the given fractions of the half sizes from the centre: -1 and 1 are the wall's
// faces, and `up` may pass 1 to reach a gable's peak. Height goes straight into y, so walls stand
// upright.
engine::Vector3 At(const WallSpan& wall, float along, float up, float out) {
    engine::Vector3 point = wall.centre;
    point = engine::Vector3Add(point, engine::Vector3Scale(wall.along, along * wall.halfLength));
    point.y += up * wall.halfHeight;
    return engine::Vector3Add(point, engine::Vector3Scale(wall.outward, out * wall.halfThickness));
}

} // namespace

void AddWall(KitMesh& mesh, const WallSpan& wall, float vTop, float vBottom) {
    const float top = vTop + kHalfTexel;
    const float bottom = vBottom - kHalfTexel;
    // A tenth of the way down the facade. For rows 0 to 0.5 that is about 0.056, and the gable and
    // the top face stay within this strip.
    const float stone = top + 0.1f * (bottom - top);
    // The outer face shows the facade from left to right; the inner one the same, seen from inside.
    for (const float side : {1.0f, -1.0f}) {
        const engine::Vector3 facing = engine::Vector3Scale(wall.outward, side);
        // The left corner is at -side, so the inner face swaps its ends and the picture is not
        // mirrored from inside.
        mesh.AddQuad({{{At(wall, -side, 1, side), {kHalfTexel, top}},
                       {At(wall, side, 1, side), {1.0f - kHalfTexel, top}},
                       {At(wall, side, -1, side), {1.0f - kHalfTexel, bottom}},
                       {At(wall, -side, -1, side), {kHalfTexel, bottom}}}},
                     facing);
        // The ends, in the stone at the facade's edge.
        mesh.AddQuad({{{At(wall, side, 1, 1), {kHalfTexel, top}},
                       {At(wall, side, 1, -1), {4.0f * kHalfTexel, top}},
                       {At(wall, side, -1, -1), {4.0f * kHalfTexel, bottom}},
                       {At(wall, side, -1, 1), {kHalfTexel, bottom}}}},
                     engine::Vector3Scale(wall.along, side));
        if (wall.gable > 0.0f) {
            // The peak in half heights above the centre: a gable of 3 on a half height of 3 gives
            // 2, so a wall centred at 3 peaks at 9, 3 above its top at 6.
            const float peak = 1.0f + wall.gable / wall.halfHeight;
            mesh.AddTriangle({{{At(wall, -side, 1, side), {kHalfTexel, stone}},
                               {At(wall, side, 1, side), {1.0f - kHalfTexel, stone}},
                               {At(wall, 0, peak, side), {0.5f, top}}}},
                             facing);
        }
    }
    // The top face is shared by both sides and therefore added once, after the loop. The foot gets
    // no face.
    mesh.AddQuad({{{At(wall, -1, 1, 1), {kHalfTexel, top}},
                   {At(wall, 1, 1, 1), {1.0f - kHalfTexel, top}},
                   {At(wall, 1, 1, -1), {1.0f - kHalfTexel, stone}},
                   {At(wall, -1, 1, -1), {kHalfTexel, stone}}}},
                 {0.0f, 1.0f, 0.0f});
}

void AddPitchedRoof(KitMesh& mesh, float eavesY, float ridgeY, float halfX, float halfZ, float fromRidge) {
    for (const float side : {-1.0f, 1.0f}) {
        // The upper edge slides from the ridge towards the eaves, and the picture's rows with it.
        // With ridge 8.5, eaves 6 and a share of 0.5 it lies at y 7.25, halfway out, and starts at
        // the picture's middle row.
        const float upperZ = side * halfZ * fromRidge;
        const float upperY = ridgeY + (eavesY - ridgeY) * fromRidge;
        const float upperV = fromRidge + kHalfTexel;
        // At right angles to the slope: going down it changes y by eavesY - ridgeY and z by side *
        // halfZ, and the products with this vector cancel.
        const engine::Vector3 outward{0.0f, halfZ, side * (ridgeY - eavesY)};
        mesh.AddQuad({{{{-halfX, upperY, upperZ}, {kHalfTexel, upperV}},
                       {{halfX, upperY, upperZ}, {1.0f - kHalfTexel, upperV}},
                       {{halfX, eavesY, side * halfZ}, {1.0f - kHalfTexel, 1.0f - kHalfTexel}},
                       {{-halfX, eavesY, side * halfZ}, {kHalfTexel, 1.0f - kHalfTexel}}}},
                     outward);
        // The slope's underside, seen from below the eaves or through a broken roof.
        mesh.AddQuad({{{{-halfX, upperY - 0.1f, upperZ}, {kHalfTexel, upperV}},
                       {{halfX, upperY - 0.1f, upperZ}, {1.0f - kHalfTexel, upperV}},
                       {{halfX, eavesY - 0.1f, side * halfZ}, {1.0f - kHalfTexel, 1.0f - kHalfTexel}},
                       {{-halfX, eavesY - 0.1f, side * halfZ}, {kHalfTexel, 1.0f - kHalfTexel}}}},
                     engine::Vector3Scale(outward, -1.0f));
    }
}

} // namespace modelkit
