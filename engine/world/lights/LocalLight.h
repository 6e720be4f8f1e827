#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/world/lights/Light.h"

namespace engine {

struct SurfaceProperties;

// A point, spot or soft-spot light as the vertices of one mesh see it: in their own space when the mesh carries a
// transform, so that no vertex has to be transformed.
class LocalLight {
public:
    // `inverse` maps world space into the vertices' space (null when they are in world space), and `scale` is the
    // length it gives a unit vector.
    LocalLight(const Light* light, const Matrix* inverse, float scale, const SurfaceProperties& surface);

    // What the light adds to each colour channel of a vertex at `position` with `normal`: 0 when it does not reach
    // it. A grey light's intensity is the same for all three channels.
    float Intensity(const Vector3& position, const Vector3& normal) const;

    bool Grey() const { return grey_; }
    const LightColor& Color() const { return color_; }

private:
    std::uint8_t type_;
    bool grey_;
    LightColor color_;
    Vector3 position_;
    Vector3 direction_; // for spots
    float coneValue_;
    float radiusSquared_;
    float recipRadius_;
    float scale_; // 255 x diffuse, and x red for a grey light
};

// The inverse of a mesh's object-to-world matrix and the length it gives a unit vector, or null and 1 for an
// identity matrix, whose vertices are in world space already.
const Matrix* InverseOfObjectToWorld(const Matrix& objectToWorld, Matrix& inverse, float& scale);

} // namespace engine
