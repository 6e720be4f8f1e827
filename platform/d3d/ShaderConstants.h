#pragma once

#include "platform/d3d/Math.h"
#include "platform/d3d/StateStore.h"

#include <array>
#include <cstdint>

namespace platform::d3d {

using Vec4 = std::array<float, 4>;

// The uniform values of the generated shaders, worked out from the state store on the processor and kept in
// groups. Each group carries a stamp that grows when its values change, so that a program sends again only the
// groups it has not seen. The values from render states are compared with what they were: most draws change a
// texture or a switch and leave them as they stood.
struct ShaderConstants {
    struct Transforms {
        Matrix worldView;
        Matrix projection;
        // The inverse transpose of the upper 3x3 of worldView, row by row.
        std::array<float, 9> normalMatrix{};
        uint64_t stamp = 0;
    };
    struct ViewportMap {
        // Screen positions: viewport x, y, 2 / width, 2 / height.
        Vec4 transformed{};
        // Untransformed positions: the half-pixel offset in normalised units, 1 / width, 1 / height.
        Vec4 untransformed{};
        uint64_t stamp = 0;
    };
    // Up to 8 lights in view space.
    struct Lights {
        std::array<Vec4, 8> diffuse{};
        std::array<Vec4, 8> specular{};
        std::array<Vec4, 8> ambient{};
        // xyz and range.
        std::array<Vec4, 8> position{};
        // xyz (normalised, the way the light shines) and the spot falloff.
        std::array<Vec4, 8> direction{};
        std::array<Vec4, 8> attenuation{};
        // cos(theta / 2), cos(phi / 2).
        std::array<Vec4, 8> spot{};
        uint32_t count = 0;
        uint64_t stamp = 0;
    };
    struct MaterialColours {
        Vec4 diffuse{};
        Vec4 ambient{};
        Vec4 specular{};
        Vec4 emissive{};
        float power = 0.0f;
        uint64_t stamp = 0;
    };
    // Values from render states.
    struct Pixel {
        Vec4 ambientLight{};
        Vec4 textureFactor{};
        Vec4 fogColor{};
        // Start, end, density, 1 / (end - start).
        Vec4 fogParams{};
        float alphaRef = 0.0f;
        uint64_t stamp = 0;

        bool SameValues(const Pixel& other) const {
            return ambientLight == other.ambientLight && textureFactor == other.textureFactor &&
                   fogColor == other.fogColor && fogParams == other.fogParams && alphaRef == other.alphaRef;
        }
    };

    Transforms transforms;
    ViewportMap viewport;
    Lights lights;
    MaterialColours material;
    Pixel pixel;

    // Brings every group up to date with `store`, taking the first `maxLights` enabled lights.
    void Update(const StateStore& store, uint32_t maxLights);

private:
    StateVersions seen_;
    bool filled_ = false;
    uint64_t counter_ = 0;
};

} // namespace platform::d3d
