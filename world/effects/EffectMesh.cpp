/*
 * Builds the vertices of two small effect meshes, ordered to suit the index lists in their
 * structs.
 */
#include "world/effects/EffectMesh.h"

namespace {

EffectVertex Vertex(float x, float y, float z, float u, float v) {
    return {x, y, z, 0.0f, 1.0f, 0.0f, u, v};
}

} // namespace

CrossedQuads MakeCrossedQuads(float halfWidth, float length) {
    const float w = halfWidth;
    // Vertices 0 to 3 lie flat in the xz plane and 4 to 7 upright in the yz plane.
    return {{Vertex(-w, 0, 0, 0, 0), Vertex(w, 0, 0, 1, 0), Vertex(-w, 0, length, 0, 1), Vertex(w, 0, length, 1, 1),
             Vertex(0, -w, 0, 0, 0), Vertex(0, w, 0, 1, 0), Vertex(0, -w, length, 0, 1), Vertex(0, w, length, 1, 1)}};
}

FrontQuad MakeFrontQuad(float halfSide) {
    const float s = halfSide;
    return {{Vertex(-s, -s, 0, 0, 0), Vertex(s, -s, 0, 1, 0), Vertex(-s, s, 0, 0, 1), Vertex(s, s, 0, 1, 1)}};
}
