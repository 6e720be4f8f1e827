/*
 * Computes the values shaders read, in groups: transforms, viewport, lights, material and pixel.
 * Update compares the store's versions with those it saw last and refills only the groups whose
 * sources moved. A refilled group takes a new stamp from one shared counter, so a changed stamp
 * shows that its values may differ.
 */
#include "platform/d3d/ShaderConstants.h"

#include "platform/d3d/RenderState.h"

#include <algorithm>
#include <cmath>

namespace platform::d3d {
namespace {

Vec4 ToVec4(const Color& colour) {
    return {colour.r, colour.g, colour.b, colour.a};
}

Vec4 Argb(uint32_t argb) {
    return ToVec4(Color::FromArgb(argb));
}

// Normals go through the inverse transpose, so that they stay perpendicular under scaling and shearing. A
// matrix without an inverse leaves them to the matrix itself.
std::array<float, 9> NormalMatrixOf(const Matrix& m) {
    const auto a = [&m](int row, int column) { return m.m[row][column]; };
    // Cofactors divided by the determinant are the inverse transpose. Scaling x by 2 gives a
    // diagonal of 1, 2, 2 and a determinant of 2, hence 0.5, 1, 1. The result is not scaled to
    // unit length.
    std::array<float, 9> cofactors{
        a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
        a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0), a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2),
        a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0), a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1),
        a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
        a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0),
    };
    const float determinant = a(0, 0) * cofactors[0] + a(0, 1) * cofactors[1] + a(0, 2) * cofactors[2];
    // Very small scales land here too: 1e-7 on all three axes has a determinant of about 1e-21.
    if (std::fabs(determinant) < 1.0e-20f) {
        return {a(0, 0), a(0, 1), a(0, 2), a(1, 0), a(1, 1), a(1, 2), a(2, 0), a(2, 1), a(2, 2)};
    }
    for (float& value : cofactors) {
        value /= determinant;
    }
    return cofactors;
}

} // namespace

// `maxLights` must stay the same between calls, because a change in it alone does not refill the
// lights.
void ShaderConstants::Update(const StateStore& store, uint32_t maxLights) {
    const StateVersions& now = store.Versions();
    // Taken before the flag is set, so the first call fills every group even if the versions equal
    // the defaults in seen_.
    const bool all = !filled_;
    filled_ = true;
    if (all || now.world != seen_.world || now.view != seen_.view || now.projection != seen_.projection) {
        transforms.worldView = Multiply(store.Transform(TransformState::World), store.Transform(TransformState::View));
        transforms.projection = store.Transform(TransformState::Projection);
        transforms.normalMatrix = NormalMatrixOf(transforms.worldView);
        transforms.stamp = ++counter_;
    }
    if (all || now.viewport != seen_.viewport) {
        const Viewport& vp = store.GetViewport();
        // At least 1, so an empty viewport does not divide by zero. A width of 640 gives 2/640 =
        // 0.003125 below, and half that for untransformed vertices.
        const float width = static_cast<float>(std::max<uint32_t>(vp.width, 1));
        const float height = static_cast<float>(std::max<uint32_t>(vp.height, 1));
        viewport.transformed = {static_cast<float>(vp.x), static_cast<float>(vp.y), 2.0f / width, 2.0f / height};
        viewport.untransformed = {1.0f / width, 1.0f / height, 0.0f, 0.0f};
        viewport.stamp = ++counter_;
    }
    // Positions and directions are stored in view space, so a moved view refills the lights even
    // when none of them changed.
    if (all || now.lights != seen_.lights || now.view != seen_.view) {
        const Matrix& view = store.Transform(TransformState::View);
        lights.count = 0;
        for (const uint32_t index : store.EnabledLights()) {
            // Lights beyond either limit are dropped in the order the store lists them. The second
            // limit keeps writes inside the arrays.
            if (lights.count == maxLights || lights.count == lights.diffuse.size()) {
                break;
            }
            // Each enabled index must have a light in the store.
            const Light& light = *store.FindLight(index);
            const uint32_t i = lights.count++;
            lights.diffuse[i] = ToVec4(light.diffuse);
            lights.specular[i] = ToVec4(light.specular);
            lights.ambient[i] = ToVec4(light.ambient);
            float position[4];
            TransformPoint(light.position, view, position);
            // The fourth component carries an unrelated value to save a slot: the range here, the
            // falloff in the direction.
            lights.position[i] = {position[0], position[1], position[2], light.range};
            const Vector direction = Normalize(TransformDirection(light.direction, view));
            lights.direction[i] = {direction.x, direction.y, direction.z, light.falloff};
            lights.attenuation[i] = {light.attenuation0, light.attenuation1, light.attenuation2, 0.0f};
            // Theta and phi are whole cone angles, so the cosine is taken of half: 60 degrees
            // gives cos 30, about 0.866.
            lights.spot[i] = {std::cos(light.theta * 0.5f), std::cos(light.phi * 0.5f), 0.0f, 0.0f};
        }
        lights.stamp = ++counter_;
    }
    if (all || now.material != seen_.material) {
        const Material& m = store.GetMaterial();
        material.diffuse = ToVec4(m.diffuse);
        material.ambient = ToVec4(m.ambient);
        material.specular = ToVec4(m.specular);
        material.emissive = ToVec4(m.emissive);
        material.power = m.power;
        material.stamp = ++counter_;
    }
    if (all || now.pipeline != seen_.pipeline) {
        // Built aside because the pipeline version also moves for states that are not in this
        // group. If the values come out equal, the old stamp stays.
        Pixel next;
        next.ambientLight = Argb(store.RenderStateValue(RenderState::Ambient));
        next.textureFactor = Argb(store.RenderStateValue(RenderState::TextureFactor));
        next.fogColor = Argb(store.RenderStateValue(RenderState::FogColor));
        const float start = store.RenderStateFloat(RenderState::FogStart);
        const float end = store.RenderStateFloat(RenderState::FogEnd);
        // Equal start and end make a sharp edge at that depth.
        const float scale = end != start ? 1.0f / (end - start) : 1.0e30f;
        next.fogParams = {start, end, store.RenderStateFloat(RenderState::FogDensity), scale};
        next.alphaRef = static_cast<float>(store.RenderStateValue(RenderState::AlphaRef));
        if (all || !next.SameValues(pixel)) {
            next.stamp = ++counter_;
            pixel = next;
        }
    }
    // Stored last, because the transforms and the lights both compare the view version against the
    // old value.
    seen_ = now;
}

} // namespace platform::d3d
