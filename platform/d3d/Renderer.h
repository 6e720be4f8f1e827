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
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "platform/window/Gl.h"

#include <array>
#include <cstdint>
#include <optional>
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

// The OpenGL side of a device: turns the state store into programs, switches and bindings, and draws. It keeps
// what it believes OpenGL holds and sends only changes; the surface layer's own passes put back what they touch,
// and anything else that may have changed OpenGL (another device) makes it forget and send everything again.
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
    void Forget();
    size_t ProgramCount() const { return shaders_.Size(); }

private:
    struct Bound {
        GLuint framebuffer = 0;
        GLuint program = 0;
        GLuint vertexArray = 0;
        std::array<ddraw::Ref<ddraw::Surface>, kMaxTextureStages> surfaces;
        std::array<GLuint, kMaxTextureStages> textures{};
        std::array<GLuint, kMaxTextureStages> samplers{};
        std::optional<RasterState> raster;
        std::optional<Viewport> viewport;
    };

    void TakeOverContext();
    Result PreparePipeline(ddraw::Surface& target, const StateStore& store, const VertexLayout& layout);
    void BindTextures(const StateStore& store);
    // Binds the vertices and gives the index of their first vertex in the bound buffer.
    int32_t BindVertices(const DrawCall& call);

    uint32_t maxLights_;
    ShaderCache shaders_;
    SamplerCache samplers_;
    ShaderConstants constants_;
    StreamBuffer vertexStream_;
    StreamBuffer indexStream_;
    // Vertex arrays reading the vertex stream, by vertex format.
    std::unordered_map<uint32_t, GLuint> streamArrays_;
    Bound bound_;

    // What the current program, samplers and switches were made from.
    ShaderKey key_;
    ShaderProgram* program_ = nullptr;
    std::array<GLuint, kMaxTextureStages> stageSamplers_{};
    uint64_t pipelineSeen_ = 0;
    uint64_t viewportSeen_ = 0;
    uint32_t fvfSeen_ = 0;
    bool depthSeen_ = false;
    bool pipelineKnown_ = false;
};

} // namespace platform::d3d
