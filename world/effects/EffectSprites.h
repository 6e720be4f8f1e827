#pragma once

#include "engine/core/math/Vector.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/Math.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
struct EngineTexture;
}

namespace platform::d3d {
class Device;
}

namespace QN_Util {
class StateHasher;
}

// What the effect pools share: their quads, their white material, the camera-facing transform, their blending and
// their texture tables.

struct SpriteVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// Position, normal, one coordinate pair.
constexpr std::uint32_t kSpriteVertexFormat = 0x112;
constexpr std::array<std::uint16_t, 6> kSpriteQuadIndices = {0, 2, 3, 0, 3, 1};

// One unit wide, standing one unit tall on its foot point.
std::array<SpriteVertex, 4> StandingQuad();
// One unit each way, centred on its point.
std::array<SpriteVertex, 4> CentredQuad();
// Diffuse, ambient and specular white, emissive black, power 0.
platform::d3d::Material WhiteEffectMaterial();

// Facing the viewer from the point, scaled (each axis its own factor) before it is turned and moved there.
platform::d3d::Matrix BillboardMatrix(const engine::Vector3& point, const engine::Vector3& scale);
void DrawSpriteQuad(platform::d3d::Device& device, const std::array<SpriteVertex, 4>& quad);

// Diffuse alpha times texture alpha, blended over what is drawn, no culling; with `depthWrite` false the pass leaves
// the depth buffer alone.
void SetSpriteBlending(platform::d3d::Device& device, bool depthWrite);

// Around a pass drawn lit and fogged like the rest of the scene: the light system's device lights and the settings'
// fog, then the lights applied back and the settings' end of the pass.
void BeginLitPass();
void EndLitPass();

// A picture's name and its mask's, as an engine texture is read.
struct PictureAndMask {
    const char* picture;
    const char* mask;
};

// A table of engine textures read by name and mask; an entry that cannot be read stays empty and binds no texture.
class EffectTextures {
public:
    explicit EffectTextures(std::size_t size) : entries_(size, nullptr) {}
    EffectTextures(const EffectTextures&) = delete;
    EffectTextures& operator=(const EffectTextures&) = delete;
    ~EffectTextures();

    // Reads the frames 0 .. count - 1 of a sequence into the entries from `first`: each name is the stem followed by
    // the frame's two digits, each mask name the mask stem, the digits and the mask suffix.
    void ReadSequence(std::size_t first, std::int32_t count, const std::string& stem, const std::string& maskStem,
                      const std::string& maskSuffix);
    // Reads the entries from the first on, one by each name pair.
    void ReadAll(std::span<const PictureAndMask> files);
    void Release();
    // Binds the entry (none when empty or out of the table) to stage 0.
    void Bind(std::size_t index) const;
    std::size_t Size() const { return entries_.size(); }
    bool Loaded(std::size_t index) const { return index < entries_.size() && entries_[index] != nullptr; }

private:
    std::vector<engine::EngineTexture*> entries_;
};

// The pools stand still while the lock-step network is stalled or paused.
bool EffectsFrozen();
// One draw of the shared generator, counted.
std::int32_t EffectDraw();

void AddVectorToStateHash(QN_Util::StateHasher& hasher, const engine::Vector3& v);
