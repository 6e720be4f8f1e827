/*
 * Checks the calls of a fixed-function 3D interface and passes them on to the state store, to the
 * state block being recorded or to the renderer. Setters write to the recording block while there
 * is one; getters read the store and so do not see what is being recorded. The public draw calls
 * fill a DrawCall in DrawFromMemory or DrawFromBuffer and meet in Draw, which makes the checks
 * they share. Refusals come back as result codes, and the arguments are tested before any state
 * changes.
 */
#include "platform/d3d/Device.h"

#include "platform/d3d/DeviceProfile.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/Renderer.h"
#include "platform/d3d/SphereVisibility.h"
#include "platform/ddraw/PixelLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::d3d {
namespace {

Viewport WholeSurface(const ddraw::Surface& surface) {
    return {0, 0, static_cast<uint32_t>(surface.Width()), static_cast<uint32_t>(surface.Height()), 0.0f, 1.0f};
}

// The capability bit alone is not enough: the surface must also have an OpenGL framebuffer, as 0
// means there is none to draw into.
bool IsRenderTarget(ddraw::Surface& surface) {
    ddraw::SurfaceCaps caps;
    surface.GetCaps(caps);
    return (caps.caps & ddraw::SurfaceCap::Device3D) != 0 && surface.GlFramebuffer() != 0;
}

bool IsTexture(const ddraw::Surface& surface) {
    ddraw::SurfaceCaps caps;
    surface.GetCaps(caps);
    return (caps.caps & ddraw::SurfaceCap::Texture) != 0;
}

// Type 0 is refused along with everything from Count upwards, so the valid types run from 1 to
// Count - 1.
bool ValidStageState(uint32_t stage, uint32_t type) {
    return stage < kMaxTextureStages && type > 0 && type < TextureStageState::Count;
}

bool ValidRenderState(uint32_t state) {
    return state > 0 && state < RenderState::Count;
}

// Indices are relative to the call's first vertex, so they are held against the number of vertices
// drawn: with 4 vertices, 3 passes and 4 fails. An empty list passes.
bool IndicesInRange(const uint16_t* indices, uint32_t count, uint32_t vertexCount) {
    return std::all_of(indices, indices + count, [vertexCount](uint16_t index) { return index < vertexCount; });
}

} // namespace

// The constructor is private, so the target is tested here before a device exists. On failure
// `device` keeps what it held.
Result Device::Create(Direct3D& direct3D, const DeviceEntry& entry, ddraw::Surface& target,
                      ddraw::Ref<Device>& device) {
    if (!IsRenderTarget(target)) {
        return Results::InvalidCaps;
    }
    device = ddraw::Ref<Device>::Adopt(new Device(direct3D, entry.desc, target));
    return Results::Ok;
}

Device::Device(Direct3D& direct3D, const DeviceDesc& caps, ddraw::Surface& target)
    : direct3D_(&direct3D), caps_(caps), target_(&target), store_(target.AttachedDepth() != nullptr),
      renderer_(std::make_unique<Renderer>(caps.maxActiveLights)) {
    store_.SetViewport(WholeSurface(target));
}

// Defined here because the header only declares Renderer, and the unique_ptr needs the complete
// type to delete it.
Device::~Device() = default;

size_t Device::ProgramCount() const {
    return renderer_->ProgramCount();
}

Result Device::GetCaps(DeviceDesc& desc) const {
    desc = caps_;
    return Results::Ok;
}

Result Device::EnumTextureFormats(const PixelFormatCallback& callback) const {
    if (!callback) {
        return Results::InvalidParams;
    }
    // The list is this function's own copy, so nothing the callback does to the profile can
    // disturb the loop.
    const std::vector<ddraw::PixelLayout> layouts = CurrentDeviceProfile().textureLayouts;
    for (const ddraw::PixelLayout layout : layouts) {
        // A callback that returns false ends the listing early, which still counts as success.
        if (!callback(ddraw::FormatOf(layout))) {
            break;
        }
    }
    return Results::Ok;
}

Result Device::GetDirect3D(ddraw::Ref<Direct3D>& direct3D) const {
    direct3D = direct3D_;
    return Results::Ok;
}

// The scene is only a flag here: Draw refuses to run without it, while Clear and the state setters
// do not look at it.
Result Device::BeginScene() {
    if (inScene_) {
        return Results::SceneInScene;
    }
    inScene_ = true;
    return Results::Ok;
}

Result Device::EndScene() {
    if (!inScene_) {
        return Results::SceneNotInScene;
    }
    inScene_ = false;
    return Results::Ok;
}

Result Device::SetRenderTarget(ddraw::Surface* target, uint32_t flags) {
    if (target == nullptr || flags != 0 || !IsRenderTarget(*target)) {
        return Results::InvalidParams;
    }
    target_ = ddraw::Ref(target);
    // The target is kept outside the store, so the store has to be told by hand that the
    // pipeline's circumstances have changed.
    store_.TouchPipeline();
    return Results::Ok;
}

Result Device::GetRenderTarget(ddraw::Ref<ddraw::Surface>& target) const {
    target = target_;
    return Results::Ok;
}

Result Device::Clear(uint32_t count, const ddraw::Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t) {
    // No rectangles is a valid request even with a null pointer; a null pointer with a count is
    // not. NaN is the only depth refused here, and other values go on to the renderer as they are.
    if ((count > 0 && rects == nullptr) ||
        (flags & ~(ClearFlag::Target | ClearFlag::ZBuffer | ClearFlag::Stencil)) != 0 || std::isnan(z)) {
        return Results::InvalidParams;
    }
    // Stencil clears are refused whatever the target has attached, which is why the stencil
    // parameter has no name.
    if ((flags & ClearFlag::Stencil) != 0 ||
        ((flags & ClearFlag::ZBuffer) != 0 && target_->AttachedDepth() == nullptr)) {
        return Results::ZBufferNotPresent;
    }
    return renderer_->Clear(*target_, store_.GetViewport(), {rects, count}, flags, colour, z);
}

Result Device::SetTransform(uint32_t type, const Matrix& matrix) {
    if (!TransformState::IsValid(type)) {
        return Results::InvalidParams;
    }
    if (recording_) {
        recording_->RecordTransform(type, matrix);
    } else {
        store_.SetTransform(type, matrix);
    }
    return Results::Ok;
}

Result Device::GetTransform(uint32_t type, Matrix& matrix) const {
    if (!TransformState::IsValid(type)) {
        return Results::InvalidParams;
    }
    matrix = store_.Transform(type);
    return Results::Ok;
}

Result Device::MultiplyTransform(uint32_t type, const Matrix& matrix) {
    if (!TransformState::IsValid(type)) {
        return Results::InvalidParams;
    }
    // Going through SetTransform lets the product be recorded like any other transform. The
    // right-hand factor comes from the store even then: with S stored, multiplying by A and then
    // by B during a recording yields A times S and then B times S.
    return SetTransform(type, Multiply(matrix, store_.Transform(type)));
}

Result Device::SetViewport(const Viewport& viewport) {
    // Added in 64 bits, since a 32-bit sum could wrap and look small: x = 4294967295 with width 2
    // gives 4294967297 here, not 1.
    const uint64_t right = uint64_t{viewport.x} + viewport.width;
    const uint64_t bottom = uint64_t{viewport.y} + viewport.height;
    // Stated as what must hold, so that a NaN depth, for which every comparison is false, is
    // refused as well.
    const bool depthsValid = viewport.minZ >= 0.0f && viewport.maxZ <= 1.0f && viewport.minZ <= viewport.maxZ;
    if (right > static_cast<uint64_t>(target_->Width()) || bottom > static_cast<uint64_t>(target_->Height()) ||
        !depthsValid) {
        return Results::InvalidViewport;
    }
    if (recording_) {
        recording_->RecordViewport(viewport);
    } else {
        store_.SetViewport(viewport);
    }
    return Results::Ok;
}

Result Device::GetViewport(Viewport& viewport) const {
    viewport = store_.GetViewport();
    return Results::Ok;
}

Result Device::SetMaterial(const Material& material) {
    if (recording_) {
        recording_->RecordMaterial(material);
    } else {
        store_.SetMaterial(material);
    }
    return Results::Ok;
}

Result Device::GetMaterial(Material& material) const {
    material = store_.GetMaterial();
    return Results::Ok;
}

// No bound is put on the index, because the device's limit concerns how many lights are on, which
// LightEnable tests.
Result Device::SetLight(uint32_t index, const Light& light) {
    if (light.type < LightType::Point || light.type > LightType::Directional) {
        return Results::InvalidParams;
    }
    if (recording_) {
        recording_->RecordLight(index, light);
    } else {
        store_.SetLight(index, light);
    }
    return Results::Ok;
}

Result Device::GetLight(uint32_t index, Light& light) const {
    const Light* found = store_.FindLight(index);
    if (found == nullptr) {
        return Results::LightNotSet;
    }
    light = *found;
    return Results::Ok;
}

Result Device::LightEnable(uint32_t index, bool enable) {
    if (recording_) {
        recording_->RecordLightEnable(index, enable);
        return Results::Ok;
    }
    // Only a light that would add to the count is tested: with a limit of 8 and 8 on, a ninth is
    // refused, but enabling one of the 8 again succeeds. A recorded call has returned before this
    // point.
    if (enable && !store_.IsLightEnabled(index) && store_.EnabledLights().size() >= caps_.maxActiveLights) {
        return Results::TooManyLights;
    }
    store_.EnableLight(index, enable);
    return Results::Ok;
}

// An index with no light in the store is an error, not a light that is off, and `enable` is then
// left alone.
Result Device::GetLightEnable(uint32_t index, bool& enable) const {
    if (store_.FindLight(index) == nullptr) {
        return Results::LightNotSet;
    }
    enable = store_.IsLightEnabled(index);
    return Results::Ok;
}

Result Device::SetRenderState(uint32_t state, uint32_t value) {
    if (!ValidRenderState(state)) {
        return Results::InvalidParams;
    }
    // Counted after the check and before the choice of destination, so refused calls do not count
    // but recorded ones do. SetTexture and SetTextureStageState count in the same way.
    ++stateCalls_;
    if (recording_) {
        recording_->RecordRenderState(state, value);
    } else {
        store_.SetRenderState(state, value);
    }
    return Results::Ok;
}

Result Device::GetRenderState(uint32_t state, uint32_t& value) const {
    if (!ValidRenderState(state)) {
        return Results::InvalidParams;
    }
    value = store_.RenderStateValue(state);
    return Results::Ok;
}

Result Device::SetTexture(uint32_t stage, ddraw::Surface* texture) {
    if (stage >= kMaxTextureStages || (texture != nullptr && !IsTexture(*texture))) {
        return Results::InvalidParams;
    }
    ++stateCalls_;
    if (recording_) {
        recording_->RecordTexture(stage, texture);
    } else {
        store_.SetTexture(stage, texture);
    }
    return Results::Ok;
}

Result Device::GetTexture(uint32_t stage, ddraw::Ref<ddraw::Surface>& texture) const {
    if (stage >= kMaxTextureStages) {
        return Results::InvalidParams;
    }
    texture = ddraw::Ref(store_.Texture(stage));
    return Results::Ok;
}

Result Device::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (!ValidStageState(stage, type)) {
        return Results::InvalidParams;
    }
    ++stateCalls_;
    if (recording_) {
        recording_->RecordStageState(stage, type, value);
    } else {
        store_.SetStageState(stage, type, value);
    }
    return Results::Ok;
}

Result Device::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) const {
    if (!ValidStageState(stage, type)) {
        return Results::InvalidParams;
    }
    value = store_.StageStateValue(stage, type);
    return Results::Ok;
}

// A non-null `recording_` is itself the sign that a recording is under way, so recordings cannot
// nest.
Result Device::BeginStateBlock() {
    if (recording_) {
        return Results::StateBlockRecording;
    }
    recording_ = std::make_unique<StateBlock>();
    return Results::Ok;
}

Result Device::EndStateBlock(uint32_t& handle) {
    if (!recording_) {
        return Results::StateBlockNotRecording;
    }
    // Handles count up from 1, so deleting a block does not free its number for the next one.
    handle = nextHandle_++;
    // Moving the block out leaves `recording_` null, and that is what sends later setters back to
    // the store.
    blocks_.emplace(handle, std::move(recording_));
    return Results::Ok;
}

// Shared by apply and capture, and refuses both during a recording. The pointer it gives still
// belongs to `blocks_` and is good only until that block is deleted; on failure `block` is not
// written.
Result Device::FindBlock(uint32_t handle, StateBlock*& block) const {
    if (recording_) {
        return Results::StateBlockRecording;
    }
    const auto found = blocks_.find(handle);
    if (found == blocks_.end()) {
        return Results::InvalidStateBlock;
    }
    block = found->second.get();
    return Results::Ok;
}

Result Device::ApplyStateBlock(uint32_t handle) {
    StateBlock* block = nullptr;
    const Result result = FindBlock(handle, block);
    if (Succeeded(result)) {
        // The block writes to the store directly, past the device's setters, so applying it adds
        // nothing to the count of state calls.
        block->Apply(store_);
    }
    return result;
}

Result Device::CaptureStateBlock(uint32_t handle) {
    StateBlock* block = nullptr;
    const Result result = FindBlock(handle, block);
    if (Succeeded(result)) {
        block->Capture(store_);
    }
    return result;
}

Result Device::DeleteStateBlock(uint32_t handle) {
    if (recording_) {
        return Results::StateBlockRecording;
    }
    // The map reports how many entries it removed, 0 or 1, so deleting the same handle twice gives
    // InvalidStateBlock the second time.
    return blocks_.erase(handle) == 1 ? Results::Ok : Results::InvalidStateBlock;
}

Result Device::ValidateDevice(uint32_t& passes) const {
    passes = 1;
    return Results::Ok;
}

// The order of the tests decides which error a caller sees. Being outside a scene comes first, so
// even an empty draw fails there.
Result Device::Draw(const DrawCall& call) {
    if (!inScene_) {
        return Results::SceneNotInScene;
    }
    if (!PrimitiveType::IsValid(call.primitiveType)) {
        return Results::InvalidPrimitiveType;
    }
    if (call.vertexCount > kMaxVertices) {
        return Results::InvalidParams;
    }
    // Must come before the renderer, which would otherwise be asked for vertices beyond those
    // supplied. It also precedes the test for an empty draw, so one index with no vertices gives
    // IndexOutOfRange, not Ok.
    if (call.indices != nullptr && !IndicesInRange(call.indices, call.indexCount, call.vertexCount)) {
        return Results::IndexOutOfRange;
    }
    // Nothing to draw is a success, and the renderer is not troubled with it.
    if (call.vertexCount == 0 || (call.indices != nullptr && call.indexCount == 0)) {
        return Results::Ok;
    }
    return renderer_->Draw(*target_, store_, call);
}

Result Device::DrawFromMemory(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount) {
    const std::optional<VertexLayout> layout = DecodeFvf(fvf);
    if (!layout) {
        return Results::InvalidVertexFormat;
    }
    // A null pointer is accepted when there are no vertices, and Draw then settles the call as
    // empty.
    if (vertices == nullptr && vertexCount > 0) {
        return Results::InvalidParams;
    }
    DrawCall call;
    call.primitiveType = type;
    // Points into the local `layout`, so the DrawCall must not be used after this function
    // returns.
    call.layout = &*layout;
    call.vertices = vertices;
    call.vertexCount = vertexCount;
    call.indices = indices;
    call.indexCount = indexCount;
    return Draw(call);
}

Result Device::DrawFromBuffer(uint32_t type, VertexBuffer* buffer, uint32_t startVertex, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount) {
    // The last vertex may be the buffer's last: of 100 vertices, 10 from 90 pass and 11 do not.
    // The sum is 64-bit, so a huge start cannot wrap round to a small one.
    if (buffer == nullptr || uint64_t{startVertex} + vertexCount > buffer->VertexCount()) {
        return Results::InvalidParams;
    }
    // A locked buffer may be in the middle of being written by its holder, so it is not drawn
    // from.
    if (buffer->IsLocked()) {
        return Results::VertexBufferLocked;
    }
    DrawCall call;
    call.primitiveType = type;
    call.layout = &buffer->Layout();
    call.vertexBuffer = buffer;
    call.startVertex = startVertex;
    call.vertexCount = vertexCount;
    call.indices = indices;
    call.indexCount = indexCount;
    return Draw(call);
}

Result Device::DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount, uint32_t) {
    // Null indices are how Draw knows to take the vertices in their own order.
    return DrawFromMemory(type, fvf, vertices, vertexCount, nullptr, 0);
}

Result Device::DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, uint32_t) {
    // Without this test a null pointer would pass for a non-indexed draw and quietly draw the
    // vertices in sequence.
    if (indices == nullptr) {
        return Results::InvalidParams;
    }
    return DrawFromMemory(type, fvf, vertices, vertexCount, indices, indexCount);
}

Result Device::DrawPrimitiveVB(uint32_t type, VertexBuffer* buffer, uint32_t startVertex, uint32_t vertexCount,
                               uint32_t) {
    return DrawFromBuffer(type, buffer, startVertex, vertexCount, nullptr, 0);
}

Result Device::DrawIndexedPrimitiveVB(uint32_t type, VertexBuffer* buffer, uint32_t startVertex, uint32_t vertexCount,
                                      const uint16_t* indices, uint32_t indexCount, uint32_t) {
    // Refused for the same reason as in DrawIndexedPrimitive, before null can be taken to mean no
    // indices.
    if (indices == nullptr) {
        return Results::InvalidParams;
    }
    return DrawFromBuffer(type, buffer, startVertex, vertexCount, indices, indexCount);
}

Result Device::ComputeSphereVisibility(const Vector* centres, const float* radii, uint32_t count, uint32_t flags,
                                       uint32_t* results) const {
    // With a count of 0 the pointers may be null, as the loop never reads them.
    if (flags != 0 || (count > 0 && (centres == nullptr || radii == nullptr || results == nullptr))) {
        return Results::InvalidParams;
    }
    // Model space goes through world, then view, then projection, the first factor applying first.
    // The product is the same for all the spheres, so it is formed once before the loop.
    const Matrix worldViewProjection =
        Multiply(Multiply(store_.Transform(TransformState::World), store_.Transform(TransformState::View)),
                 store_.Transform(TransformState::Projection));
    for (uint32_t i = 0; i < count; ++i) {
        results[i] = SphereVisibility(worldViewProjection, centres[i], radii[i]);
    }
    return Results::Ok;
}

} // namespace platform::d3d
