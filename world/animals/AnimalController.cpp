/*
 * Flies and draws a flock of birds over the land. Updating the controller steps its birds; a bird
 * moves along a spline, its leg, turns the point and direction found there into its world matrix,
 * and builds a new leg from its current position when the old one ends. Rendering draws the birds
 * one by one with a single shared mesh, whose wing tips are rewritten for each bird just before
 * its draw call. Positions and legs come from the shared random generator, so the number and order
 * of draws affect whatever else uses it.
 */
#include "world/animals/AnimalController.h"

#include "engine/world/toolkits/Spline.h"
#include "platform/crt/CrtRandom.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Neighbours.h"
#include "util/RandomDraws.h"
#include "util/VectorAngles.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/land/LandSystem.h"
#include "world/terrain/LandTile.h"
#include "world/textures/ManagedTexture.h"
#include "world/textures/TextureManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

namespace d3d = platform::d3d;

constexpr const char* kBirdPicture = "DarkBird.bmp";
constexpr std::int32_t kBirdPictureFlags = 2;
// Passed to the draw call with the mesh, so it has to agree with the layout of
// AnimalController::Vertex.
constexpr std::uint32_t kMeshFormat = 0x112;
constexpr std::int32_t kStartSquare = 800;
constexpr float kStartHeight = 50.0f;
constexpr float kLegSpeed = 0.02f;
constexpr float kLegEnd = 0.99f;
constexpr std::int32_t kSplinePathType = 10;
constexpr float kStride = 50.0f;
constexpr float kFlightHeight = 30.0f;
constexpr float kHeightSpread = 10.0f;
constexpr float kWingLift = 0.3f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// (x, z) of each vertex: two wings and a tail; the first two are the wing tips.
constexpr std::array<std::array<float, 2>, AnimalController::kVertexCount> kOutline = {{{-0.5f, 0.0f},
                                                                                        {0.5f, 0.0f},
                                                                                        {0.0f, -0.2f},
                                                                                        {-0.1f, 0.2f},
                                                                                        {0.1f, 0.2f},
                                                                                        {-0.03f, -0.06f},
                                                                                        {-0.06f, 0.06f},
                                                                                        {0.03f, -0.06f},
                                                                                        {0.06f, 0.06f}}};
// Three triangles that share no vertex: left wing, tail, right wing. Moving vertices 0 and 1
// therefore tilts the wings and leaves the tail flat.
constexpr std::array<std::uint16_t, AnimalController::kIndexCount> kIndices = {0, 5, 6, 2, 4, 3, 1, 8, 7};

bool Frozen() {
    return shell::Net().Stalled() || shell::Net().Paused();
}

// 0 to 0.9999 from the shared generator.
float RandomFraction() {
    return static_cast<float>(platform::crt::rand() % 10000) * 0.0001f;
}

// (0, 0, -length) turned about y by a random part of a turn.
engine::Vector3 RandomHorizontal(float length) {
    const float angle = RandomFraction() * kTwoPi;
    return {-std::sin(angle) * length, 0.0f, -std::cos(angle) * length};
}

} // namespace

Bird::~Bird() {
    // The bird owns its spline; copying is deleted, so two birds cannot destroy the same one.
    if (leg != nullptr) {
        engine::SplineDestroy(leg);
    }
}

void Bird::Update(float stepSeconds) {
    // A full turn of phase per second, so one wing beat per second.
    wingPhase += stepSeconds * kTwoPi;
    // A new bird has no leg yet, so its first update goes straight to StartLeg.
    if (leg != nullptr) {
        // The cap makes the end exact: from 0.98 a step of one second would give 1.0, is cut to
        // 0.99, and the test below then lets the next leg start.
        progress = std::min(progress + stepSeconds * kLegSpeed, kLegEnd);
        engine::Vector3 direction{0.0f, 0.0f, 0.0f};
        engine::SplineFindPosition(leg, kSplinePathType, progress, &position, &direction);
        engine::Matrix orientation{};
        QN_Util::OrientationFromDirection(&orientation, {-direction.x, -direction.y, -direction.z});
        // The axes fill the first three rows and the position the last, as Direct3D's row-vector
        // matrices expect.
        world = {{{orientation.right.x, orientation.right.y, orientation.right.z, 0.0f},
                  {orientation.up.x, orientation.up.y, orientation.up.z, 0.0f},
                  {orientation.at.x, orientation.at.y, orientation.at.z, 0.0f},
                  {position.x, position.y, position.z, 1.0f}}};
        if (progress < kLegEnd) {
            return;
        }
    }
    StartLeg();
}

void Bird::StartLeg() {
    // The new curve starts at the point the old one reached, so the flight has no jump.
    // EnvironmentLand must exist here; AnimalController::Update checks it.
    controlPoints[0] = position;
    progress = 0.0f;
    const float width = static_cast<float>(EnvironmentLand->TilesAcross()) * LandTile::kSize;
    const float depth = static_cast<float>(EnvironmentLand->TilesDown()) * LandTile::kSize;
    const HeightField* heights = EnvironmentLand->GetHeightField();
    for (std::size_t k = 1; k < controlPoints.size(); ++k) {
        engine::Vector3& point = controlPoints[k];
        // x and z use separate random angles, so a step may reach 50 on both axes at once. Steps
        // chain from point to point, and the clamp keeps them on the land. A point takes three
        // draws in the order x, z, height, which makes nine for a leg.
        point.x = std::clamp(controlPoints[k - 1].x + RandomHorizontal(kStride).x, 0.0f, width);
        point.z = std::clamp(controlPoints[k - 1].z + RandomHorizontal(kStride).z, 0.0f, depth);
        // Stays 0 when there is no height field. With ground at 12 the point lies from 42 to just
        // under 52.
        float ground = 0.0f;
        if (heights != nullptr) {
            heights->GetHeight(point.x, point.z, ground);
        }
        point.y = ground + kFlightHeight + kHeightSpread * RandomFraction();
    }
    if (leg != nullptr) {
        engine::SplineDestroy(leg);
    }
    // Should this give null, the next update simply tries again with a new leg.
    leg = engine::SplineCreate(static_cast<std::int32_t>(controlPoints.size()), engine::SplineTypeOpen,
                               controlPoints.data());
}

AnimalController::AnimalController()
    : Updateable(kPriority, "Animals"), Renderable(kPriority, "Animals"), indices_(kIndices) {
    if (TheEnvironment.textureManager != nullptr) {
        textures_[0] = TheEnvironment.textureManager->Load(kBirdPicture, nullptr, kBirdPictureFlags);
    }
    for (std::size_t k = 0; k < mesh_.size(); ++k) {
        const float x = kOutline[k][0];
        const float z = kOutline[k][1];
        // The normal points up. The coordinates map x from -0.5..0.5 and z from -0.2..0.2 onto
        // 0..1; vertex 6 at (-0.06, 0.06) gets (0.44, 0.65).
        mesh_[k] = {x, 0.0f, z, 0.0f, 1.0f, 0.0f, x + 0.5f, (z + 0.2f) * 2.5f};
    }
    for (std::int32_t k = 0; k < kStartingBirds; ++k) {
        // z is drawn before x, in statements of their own so that the order is fixed; swapping
        // them would place the birds differently for the same seed.
        const auto z = static_cast<float>(platform::crt::rand() % kStartSquare);
        const auto x = static_cast<float>(platform::crt::rand() % kStartSquare);
        QN_Util::CRandDrawCount += 2;
        AddBird({x, kStartHeight, z});
    }
}

AnimalController::~AnimalController() {
    // The texture is given back only while a texture manager exists to take it.
    if (textures_[0] != nullptr && TheEnvironment.textureManager != nullptr) {
        TheEnvironment.textureManager->Release(textures_[0]);
    }
}

bool AnimalController::AddBird(const engine::Vector3& position) {
    if (birds_.size() >= kMaxBirds) {
        return false;
    }
    auto bird = std::make_unique<Bird>();
    bird->position = position;
    bird->owner = this;
    birds_.push_back(std::move(bird));
    return true;
}

void AnimalController::Update(float stepSeconds) {
    // The land test protects StartLeg, which uses the land without checking it.
    if (Frozen() || EnvironmentLand == nullptr) {
        return;
    }
    for (const std::unique_ptr<Bird>& bird : birds_) {
        bird->Update(stepSeconds);
    }
}

void AnimalController::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    d3d::Matrix saved;
    device->GetTransform(d3d::TransformState::World, saved);
    // The shape is flat and is seen from above and below, so culling is off while birds are drawn.
    device->SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    for (const std::unique_ptr<Bird>& bird : birds_) {
        // The tips swing between -0.3 and 0.3, in the bird's own space.
        const float lift = std::sin(bird->wingPhase) * kWingLift;
        mesh_[0].y = lift;
        mesh_[1].y = lift;
        device->SetTransform(d3d::TransformState::World, bird->world);
        // textures_ has one entry, so a bird's texture must be 0.
        ManagedTexture* texture = textures_[static_cast<std::size_t>(bird->texture)];
        device->SetTexture(0, texture != nullptr ? texture->Surface() : nullptr);
        device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, kMeshFormat, mesh_.data(), kVertexCount,
                                     indices_.data(), kIndexCount, 0);
    }
    // Culling is set to clockwise, not to a saved value, whereas the world matrix is restored from
    // the copy taken above.
    device->SetRenderState(d3d::RenderState::CullMode, d3d::Cull::Clockwise);
    device->SetTransform(d3d::TransformState::World, saved);
}
