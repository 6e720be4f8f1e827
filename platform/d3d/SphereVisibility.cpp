/*
 * Tests a model-space sphere against the view volume without transforming it: the six planes are
 * read out of the combined matrix as sums and differences of its columns. The signed distance from
 * each plane to the centre, compared with the radius, then decides that plane's two status bits.
 */
#include "platform/d3d/SphereVisibility.h"

#include <array>
#include <cmath>

namespace platform::d3d {
namespace {

using Plane = std::array<float, 4>;

// Points are row vectors here, so a clip coordinate is the point's dot product with a column.
Plane Column(const Matrix& m, int column) {
    return {m.m[0][column], m.m[1][column], m.m[2][column], m.m[3][column]};
}

Plane Combine(const Plane& a, float scale, const Plane& b) {
    return {a[0] + scale * b[0], a[1] + scale * b[1], a[2] + scale * b[2], a[3] + scale * b[3]};
}

} // namespace

uint32_t SphereVisibility(const Matrix& worldViewProjection, const Vector& centre, float radius) {
    const Plane x = Column(worldViewProjection, 0);
    const Plane y = Column(worldViewProjection, 1);
    const Plane z = Column(worldViewProjection, 2);
    const Plane w = Column(worldViewProjection, 3);
    // Each plane keeps the inside where its value is not negative, in the order of the status bits.
    const std::array<Plane, 6> planes{
        Combine(w, 1.0f, x), Combine(w, -1.0f, x), Combine(w, -1.0f, y), Combine(w, 1.0f, y), z, Combine(w, -1.0f, z)};
    uint32_t status = 0;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Plane& p = planes[i];
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // A plane without a direction would divide by zero; its bits stay clear.
        if (length == 0.0f) {
            continue;
        }
        // Dividing by the length gives a distance in model units, comparable with the radius.
        const float distance = (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3]) / length;
        if (distance < radius) {
            // With radius 2, a distance of 1 sets only the union bit and -3 sets both; i = 2
            // shifts 0x1 to 0x4, UnionTop.
            status |= ClipStatus::UnionLeft << i;
        }
        if (distance < -radius) {
            status |= ClipStatus::IntersectionLeft << i;
        }
    }
    return status;
}

} // namespace platform::d3d
