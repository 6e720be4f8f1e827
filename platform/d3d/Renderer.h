#pragma once

#include "platform/d3d/Fvf.h"
#include "platform/d3d/RasterState.h"
#include "platform/d3d/Result.h"
#include "platform/d3d/SamplerCache.h"
#include "platform/d3d/ShaderCache.h"
#include "platform/d3d/ShaderConstants.h"
#include "platform/d3d/StateStore.h"
#include "platform/d3d/StreamBuffer.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/VertexBuffer.h"
#include "platform/ddraw/Rect.h"
#include "platform/ddraw/Surface.h"
#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

namespace platform::d3d {

// What one draw reads: vertices from the caller's memory or from a vertex buffer, and indices from the caller's
// memory when it is indexed. The device has checked counts and indices.
struct DrawCall {
    uint32_t primitiveType = 0;
    const VertexLayout* layout = nullptr;
    const void* vertices = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    uint32_t startVertex = 0;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

// The OpenGL side of a device: turns the state store into programs, switches and bindings, and draws. Every draw
// sets all the OpenGL state it relies on through the context's state store, which sends only what differs, so
// whatever else drew in between (the surface layer's passes, another device) changes nothing here.
class Renderer {
public:
    explicit Renderer(uint32_t maxLights);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Result Draw(ddraw::Surface& target, const StateStore& store, const DrawCall& call);
    // Clears `rects` (none: the whole viewport), each cut to the viewport.
    Result Clear(ddraw::Surface& target, const Viewport& viewport, std::span<const ddraw::Rect> rects, uint32_t flags,
                 uint32_t colour, float z);
    size_t ProgramCount() const { return shaders_.Size(); }

private:
    Result PreparePipeline(window::GlContextState& gl, ddraw::Surface& target, const StateStore& store,
                           const VertexLayout& layout);
    void BindTextures(window::GlContextState& gl, const StateStore& store);
    // Binds the vertices and gives the index of their first vertex in the bound buffer.
    int32_t BindVertices(window::GlContextState& gl, const DrawCall& call);

    uint32_t maxLights_;
    ShaderCache shaders_;
    SamplerCache samplers_;
    ShaderConstants constants_;
    StreamBuffer vertexStream_;
    StreamBuffer indexStream_;
    // Vertex arrays reading the vertex stream, by vertex format.
    std::unordered_map<uint32_t, GLuint> streamArrays_;

    // What the current program, samplers, switches and viewport were made from.
    ShaderKey key_;
    ShaderProgram* program_ = nullptr;
    std::array<GLuint, kMaxTextureStages> stageSamplers_{};
    RasterState raster_;
    window::GlBox viewport_;
    uint64_t pipelineSeen_ = 0;
    uint64_t viewportSeen_ = 0;
    uint32_t fvfSeen_ = 0;
    bool depthSeen_ = false;
    bool pipelineKnown_ = false;
};

} // namespace platform::d3d
