/*
 * Works out how strongly a point, spot or soft-spot light falls on a vertex. The constructor moves
 * the light once into the space of the mesh's vertices, using the matrix and scale from
 * InverseOfObjectToWorld, and Intensity is then asked per vertex.
 */
#include "engine/world/lights/LocalLight.h"

#include "engine/world/material/Material.h"

namespace engine {
namespace {

constexpr float kChannelScale = 255.0f;

} // namespace

LocalLight::LocalLight(const Light* light, const Matrix* inverse, float scale, const SurfaceProperties& surface)
    : type_(LightGetType(light)), grey_((light->object.privateFlags & LightGrey) != 0),
      color_(light->color), position_{}, direction_{}, coneValue_(light->coneValue), radiusSquared_(0.0f),
      recipRadius_(0.0f), scale_(surface.diffuse * kChannelScale * (grey_ ? light->color.red : 1.0f)) {
    if (EngineFrame* frame = LightGetFrame(light)) {
        const Matrix* world = FrameGetWorldMatrix(frame);
        position_ = world->position;
        direction_ = world->at;
    }
    if (inverse != nullptr) {
        Vector3TransformPoints(&position_, &position_, 1, inverse);
        Vector3TransformVectors(&direction_, &direction_, 1, inverse);
        Vector3NormalizeFast(&direction_, &direction_);
    }
    // The radius must be in the same units as the vertices: a mesh drawn at twice its size has
    // scale 0.5, so a radius of 10 becomes 5.
    const float radius = light->radius * scale;
    radiusSquared_ = radius * radius;
    recipRadius_ = radius > 0.0f ? 1.0f / radius : 0.0f;
}

float LocalLight::Intensity(const Vector3& position, const Vector3& normal) const {
    const Vector3 d = Vector3Sub(position_, position);
    const float facing = Vector3Dot(normal, d);
    const float distanceSquared = Vector3LengthSquared(d);
    if (facing <= 0.0f || !(distanceSquared < radiusSquared_)) {
        return 0.0f;
    }
    const float distance = SqrtFromTable(distanceSquared);
    const float recipDistance = distance > 0.0f ? 1.0f / distance : 0.0f;
    const float along = Vector3Dot(d, direction_);
    // A spot reaches a vertex whose line from the light lies inside the cone.
    if (type_ != LightPoint && !(along < coneValue_ * distance)) {
        return 0.0f;
    }
    // As facing still contains the distance, this is the cosine times (1 - distance / radius):
    // radius 10 and distance 5, head on, give (0.2 - 0.1) * 5 = 0.5.
    float intensity = (recipDistance - recipRadius_) * facing * scale_;
    const float edge = coneValue_ * distance + distance;
    if (type_ == LightSoftSpot && edge > 0.0f) {
        // Here t runs from 0 on the axis to 1 at the cone's edge. With cone value -0.5, distance 4
        // and along -3, t is 1 / 2 and the factor 0.75.
        const float t = (along + distance) / edge;
        intensity *= 1.0f - t * t;
    }
    return intensity;
}

const Matrix* InverseOfObjectToWorld(const Matrix& objectToWorld, Matrix& inverse, float& scale) {
    if ((objectToWorld.flags & MatrixTypeIdentity) != 0) {
        scale = 1.0f;
        return nullptr;
    }
    inverse = kMatrixIdentity;
    MatrixInvert(&inverse, &objectToWorld);
    // One axis stands for all three, which presumes a uniform scale.
    scale = Vector3Length(inverse.at);
    return &inverse;
}

} // namespace engine
