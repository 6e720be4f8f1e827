#pragma once

#include "engine/core/math/Vector.h"
#include "platform/d3d/Math.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
struct Spline;
}

class AnimalController;
class ManagedTexture;

// One bird: a flat flapping shape flying from point to point on a smooth curve above the ground.
struct Bird {
    Bird() = default;
    Bird(const Bird&) = delete;
    Bird& operator=(const Bird&) = delete;
    ~Bird();

    // Flaps; flies along the leg (one leg lasts 49.5 s) and, at its end, starts the next from where it is.
    void Update(float stepSeconds);

    platform::d3d::Matrix world = platform::d3d::Matrix::Identity();
    std::int32_t texture = 0;
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    AnimalController* owner = nullptr;
    // Radians.
    float wingPhase = 0.0f;
    // 0 to 0.99 along the leg.
    float progress = 0.0f;
    engine::Spline* leg = nullptr;
    std::array<engine::Vector3, 4> controlPoints{};

private:
    void StartLeg();
};

// An ambient flock of birds. The game has it but never makes one, so no bird is shown in play; the flock draws from
// the shared generator, which only tests may let it do.
class AnimalController : public shell::Updateable, public shell::Renderable {
public:
    static constexpr std::int32_t kPriority = 8;
    static constexpr std::size_t kMaxBirds = 150;
    static constexpr std::int32_t kStartingBirds = 48;
    static constexpr std::int32_t kVertexCount = 9;
    static constexpr std::int32_t kIndexCount = 9;

    // Position, normal, one coordinate pair.
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };

    // Reads "DarkBird.bmp", builds the bird's mesh and adds 48 birds at height 50 inside the 800 x 800 square at the
    // origin.
    AnimalController();
    ~AnimalController() override;
    AnimalController(const AnimalController&) = delete;
    AnimalController& operator=(const AnimalController&) = delete;

    // False when the flock is full.
    bool AddBird(const engine::Vector3& position);

    // Nothing while the network is stalled or paused, or while no land exists.
    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    std::size_t BirdCount() const { return birds_.size(); }
    const Bird& BirdAt(std::size_t index) const { return *birds_[index]; }
    const std::array<Vertex, kVertexCount>& Mesh() const { return mesh_; }
    const std::array<std::uint16_t, kIndexCount>& Indices() const { return indices_; }

private:
    std::array<Vertex, kVertexCount> mesh_{};
    std::array<std::uint16_t, kIndexCount> indices_{};
    std::array<ManagedTexture*, 1> textures_{};
    // Owned; pointers so that a bird keeps its place while more are added.
    std::vector<std::unique_ptr<Bird>> birds_;
};
