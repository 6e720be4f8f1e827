#include "engine/core/device/states/RenderStateSnapshot.h"

#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"

namespace engine {
namespace {

using platform::d3d::RenderState;
using Tss = platform::d3d::TextureStageState;

// One state a snapshot keeps: how it is read and how it is put back, by its number.
struct SnapshotState {
    std::uintptr_t (*take)(std::uint32_t number);
    void (*apply)(std::uint32_t number, std::uintptr_t value);
    std::uint32_t number;
};

std::uintptr_t TakeDeviceState(std::uint32_t state) {
    std::uint32_t value = 0;
    D3D7GetRenderStateCached(state, &value);
    return value;
}

void ApplyDeviceState(std::uint32_t state, std::uintptr_t value) {
    D3D7SetRenderStateCached(state, static_cast<std::uint32_t>(value));
}

std::uintptr_t TakeStageState(std::uint32_t type) {
    return D3D7GetStageStateCached(type);
}

void ApplyStageState(std::uint32_t type, std::uintptr_t value) {
    D3D7SetStageStateCached(type, static_cast<std::uint32_t>(value));
}

std::uintptr_t TakeEngineState(std::uint32_t state) {
    std::uintptr_t value = 0;
    D3D7GetRenderState(static_cast<RenderStateId>(state), &value);
    return value;
}

// The flag itself: reading the engine's state would give the blending it leads to.
std::uintptr_t TakeVertexAlpha(std::uint32_t) {
    return Shadow().vertexAlpha ? 1 : 0;
}

void ApplyEngineState(std::uint32_t state, std::uintptr_t value) {
    D3D7SetRenderState(static_cast<RenderStateId>(state), value);
}

constexpr SnapshotState Device(std::uint32_t state) {
    return {TakeDeviceState, ApplyDeviceState, state};
}

constexpr SnapshotState Stage(std::uint32_t type) {
    return {TakeStageState, ApplyStageState, type};
}

constexpr SnapshotState Engine(RenderStateId state) {
    return {TakeEngineState, ApplyEngineState, static_cast<std::uint32_t>(state)};
}

// Every state a snapshot keeps, in the order they are put back: the two axes after the common address mode, which
// sets both, so that a texture addressed differently along each comes back as it was; the stage's colour and alpha
// operations last, since the texture and vertex alpha set them from what they find, and an alpha operation left by
// a translucent primitive when neither kind of alpha is on would otherwise stay.
constexpr SnapshotState kSnapshotStates[] = {
    Stage(Tss::BorderColor),
    Stage(Tss::Address),
    Stage(Tss::AddressU),
    Stage(Tss::AddressV),
    Stage(Tss::MagFilter),
    Stage(Tss::MinFilter),
    Stage(Tss::MipFilter),
    Engine(RenderStateTextureRaster),
    Device(RenderState::FogColor),
    Device(RenderState::FogEnable),
    Device(RenderState::SrcBlend),
    Device(RenderState::DestBlend),
    Device(RenderState::ShadeMode),
    Device(RenderState::ZEnable),
    Device(RenderState::ZWriteEnable),
    Device(RenderState::TexturePerspective),
    Device(RenderState::Lighting),
    Device(RenderState::Clipping),
    {TakeVertexAlpha, ApplyEngineState, static_cast<std::uint32_t>(RenderStateVertexAlphaEnable)},
    Engine(RenderStateCullMode),
    Stage(Tss::ColorOp),
    Stage(Tss::AlphaOp),
};
static_assert(std::size(kSnapshotStates) == kSnapshotStateCount);

} // namespace

RenderStateSnapshot TakeRenderStateSnapshot() {
    RenderStateSnapshot snapshot{};
    for (std::size_t i = 0; i < kSnapshotStateCount; ++i) {
        snapshot.values[i] = kSnapshotStates[i].take(kSnapshotStates[i].number);
    }
    return snapshot;
}

void ApplyRenderStateSnapshot(const RenderStateSnapshot& snapshot) {
    for (std::size_t i = 0; i < kSnapshotStateCount; ++i) {
        kSnapshotStates[i].apply(kSnapshotStates[i].number, snapshot.values[i]);
    }
}

} // namespace engine
