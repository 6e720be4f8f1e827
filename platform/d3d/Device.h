#pragma once

#include "platform/d3d/ClearFlag.h"
#include "platform/d3d/DeviceDesc.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/Math.h"
#include "platform/d3d/Result.h"
#include "platform/d3d/StateBlock.h"
#include "platform/d3d/StateStore.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/d3d/Viewport.h"
#include "platform/ddraw/Rect.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace platform::d3d {

struct DeviceEntry;
struct DrawCall;
class Renderer;

// A 3D device drawing into a render-target surface: the fixed-function pipeline of a transform-and-lighting card,
// emulated by shaders made for each combination of states that matters.
//
// Every state lives in the device's state store, and Get returns exactly what Set stored. Between
// BeginStateBlock and EndStateBlock, setting a state records it into the new block instead. Drawing happens only
// between BeginScene and EndScene. Indices are 16-bit and are checked against the vertices they index.
class Device : public ddraw::RefCounted {
public:
    static Result Create(Direct3D& direct3D, const DeviceEntry& entry, ddraw::Surface& target,
                         ddraw::Ref<Device>& device);
    ~Device() override;

    Result GetCaps(DeviceDesc& desc) const;
    // The texture formats of the current device profile.
    Result EnumTextureFormats(const PixelFormatCallback& callback) const;
    Result GetDirect3D(ddraw::Ref<Direct3D>& direct3D) const;

    Result BeginScene();
    Result EndScene();

    // Draws into `target` (and its attached depth buffer) from now on; the viewport stays as it was.
    Result SetRenderTarget(ddraw::Surface* target, uint32_t flags);
    Result GetRenderTarget(ddraw::Ref<ddraw::Surface>& target) const;
    // Clears `count` rectangles (0: the whole viewport), each cut to the viewport.
    Result Clear(uint32_t count, const ddraw::Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil);

    Result SetTransform(uint32_t type, const Matrix& matrix);
    Result GetTransform(uint32_t type, Matrix& matrix) const;
    // The transform becomes `matrix` times the transform.
    Result MultiplyTransform(uint32_t type, const Matrix& matrix);
    // Must lie inside the render target, with depths from 0 to 1.
    Result SetViewport(const Viewport& viewport);
    Result GetViewport(Viewport& viewport) const;
    Result SetMaterial(const Material& material);
    Result GetMaterial(Material& material) const;
    Result SetLight(uint32_t index, const Light& light);
    Result GetLight(uint32_t index, Light& light) const;
    // At most the device's maxActiveLights are on at once.
    Result LightEnable(uint32_t index, bool enable);
    Result GetLightEnable(uint32_t index, bool& enable) const;

    Result SetRenderState(uint32_t state, uint32_t value);
    Result GetRenderState(uint32_t state, uint32_t& value) const;
    // Null unbinds; otherwise a surface made as a texture.
    Result SetTexture(uint32_t stage, ddraw::Surface* texture);
    Result GetTexture(uint32_t stage, ddraw::Ref<ddraw::Surface>& texture) const;
    Result SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    Result GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) const;

    Result BeginStateBlock();
    // Ends the recording and gives the new block's handle, never 0.
    Result EndStateBlock(uint32_t& handle);
    Result ApplyStateBlock(uint32_t handle);
    Result CaptureStateBlock(uint32_t handle);
    Result DeleteStateBlock(uint32_t handle);

    // Every state combination can be drawn in one pass.
    Result ValidateDevice(uint32_t& passes) const;

    Result DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount, uint32_t flags);
    Result DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                const uint16_t* indices, uint32_t indexCount, uint32_t flags);
    // Vertices `startVertex` onwards of the buffer; indices count from `startVertex`.
    Result DrawPrimitiveVB(uint32_t type, VertexBuffer* buffer, uint32_t startVertex, uint32_t vertexCount,
                           uint32_t flags);
    Result DrawIndexedPrimitiveVB(uint32_t type, VertexBuffer* buffer, uint32_t startVertex, uint32_t vertexCount,
                                  const uint16_t* indices, uint32_t indexCount, uint32_t flags);

    // The clip status of each sphere (centre in model space) against the current world, view and projection.
    Result ComputeSphereVisibility(const Vector* centres, const float* radii, uint32_t count, uint32_t flags,
                                   uint32_t* results) const;

    // How many fixed-function programs the device has made so far.
    size_t ProgramCount() const;
    // How many render states, stage states and textures callers have set so far, each call counted whether or not
    // it changed anything: what a caller that keeps its own record of sent states saves.
    uint64_t StateCallCount() const { return stateCalls_; }

private:
    Device(Direct3D& direct3D, const DeviceDesc& caps, ddraw::Surface& target);

    Result FindBlock(uint32_t handle, StateBlock*& block) const;
    Result DrawFromMemory(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                          const uint16_t* indices, uint32_t indexCount);
    Result DrawFromBuffer(uint32_t type, VertexBuffer* buffer, uint32_t startVertex, uint32_t vertexCount,
                          const uint16_t* indices, uint32_t indexCount);
    Result Draw(const DrawCall& call);

    ddraw::Ref<Direct3D> direct3D_;
    DeviceDesc caps_;
    ddraw::Ref<ddraw::Surface> target_;
    StateStore store_;
    // Behind a pointer, so that the device's users never see OpenGL.
    std::unique_ptr<Renderer> renderer_;
    bool inScene_ = false;
    std::unique_ptr<StateBlock> recording_;
    std::map<uint32_t, std::unique_ptr<StateBlock>> blocks_;
    uint32_t nextHandle_ = 1;
    uint64_t stateCalls_ = 0;
};

} // namespace platform::d3d
