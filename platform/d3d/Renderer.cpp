/*
 * Carries out a device's draws and clears in OpenGL. Draw first brings program, samplers and
 * switches in line with the state store, then binds textures and vertices, and last writes any
 * indices and issues the call. Translating state is the costly part, so PreparePipeline compares
 * version numbers and redoes it only when something it was made from has changed; applying the
 * result happens at each draw. BindTextures relies on the key and samplers PreparePipeline leaves
 * behind, so the order in Draw matters.
 */
#include "platform/d3d/Renderer.h"

#include "platform/d3d/ClearFlag.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/ShaderKey.h"
#include "platform/d3d/VertexAttributes.h"
#include "platform/window/UnseenFrames.h"

#include <algorithm>
#include <array>

namespace platform::d3d {
namespace {

using window::GlBox;
using window::GlContextState;

// Sizes in bytes: 65535 vertices of 64 bytes just fit into the first, and 524288 indices of 16
// bits fill the second.
constexpr size_t kVertexStreamBytes = 4u << 20;
constexpr size_t kIndexStreamBytes = 1u << 20;

// The type is used as an index unchecked, so it must already be valid, at most TriangleFan (6).
// Types start at 1; entry 0 only fills the gap.
GLenum ModeOf(uint32_t primitiveType) {
    static constexpr std::array<GLenum, 7> kModes{GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                                                  GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    return kModes[primitiveType];
}

ddraw::Rect RectOf(const Viewport& viewport) {
    return {static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
            static_cast<int32_t>(viewport.x + viewport.width), static_cast<int32_t>(viewport.y + viewport.height)};
}

// The top goes in as OpenGL's y without a flip, because framebuffers hold the top row first.
GlBox BoxOf(const ddraw::Rect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

// With an index buffer bound, OpenGL takes the pointer argument of an indexed draw as a byte
// offset into that buffer.
const void* ByteOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

} // namespace

Renderer::Renderer(uint32_t maxLights)
    : maxLights_(maxLights), vertexStream_(kVertexStreamBytes), indexStream_(kIndexStreamBytes) {}

// The context the arrays were made in must be current. Members are destroyed after this body, so
// the arrays go before the streams they read.
Renderer::~Renderer() {
    GlContextState& gl = GlContextState::Current();
    for (const auto& [fvf, vertexArray] : streamArrays_) {
        gl.DeleteVertexArray(vertexArray);
    }
}

Result Renderer::PreparePipeline(GlContextState& gl, ddraw::Surface& target, const StateStore& store,
                                 const VertexLayout& layout) {
    gl.BindDrawFramebuffer(target.GlFramebuffer());
    const StateVersions& versions = store.Versions();
    const bool hasDepth = target.AttachedDepth() != nullptr;
    // The vertex format and the depth attachment are compared separately, since neither comes from
    // the store's versions. The flag forces the first pass, when the remembered values are only
    // defaults.
    const bool pipelineChanged =
        !pipelineKnown_ || versions.pipeline != pipelineSeen_ || layout.fvf != fvfSeen_ || hasDepth != depthSeen_;
    if (pipelineChanged) {
        key_ = MakeShaderKey(store, layout, maxLights_);
        program_ = shaders_.Get(key_);
        for (uint32_t stage = 0; stage < key_.stageCount; ++stage) {
            // Stages that sample nothing keep an old sampler name, which BindTextures skips by the
            // same test.
            if (key_.stages[stage].sampled != 0) {
                stageSamplers_[stage] = samplers_.Get(SamplerKey::Of(store, stage));
            }
        }
    }
    // The raster state holds the viewport's depth range, so a viewport change alone must rebuild
    // it, but needs no new program.
    if (pipelineChanged || versions.viewport != viewportSeen_) {
        raster_ = RasterStateOf(store, layout.transformed, hasDepth);
        viewport_ = BoxOf(RectOf(store.GetViewport()));
    }
    // Remembered even when the program is null: the next draw with the same state fails again
    // without another attempt to build it.
    pipelineKnown_ = true;
    pipelineSeen_ = versions.pipeline;
    viewportSeen_ = versions.viewport;
    fvfSeen_ = layout.fvf;
    depthSeen_ = hasDepth;
    ApplyRasterState(raster_, gl);
    gl.SetViewport(viewport_);
    // The scissor keeps wide lines and large points, which OpenGL does not cut at the viewport's
    // edge, inside it.
    gl.SetScissor(viewport_);
    gl.Switch(GL_SCISSOR_TEST, true);
    // What the device never varies.
    gl.SetProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // RasterStateOf picks the face to cull on the assumption that counter-clockwise is the front.
    gl.SetFrontFace(GL_CCW);
    gl.SetColourMask(true, true, true, true);
    gl.Switch(GL_STENCIL_TEST, false);
    gl.Switch(GL_FRAMEBUFFER_SRGB, false);
    if (program_ == nullptr) {
        return Results::ShaderFailed;
    }
    gl.UseProgram(program_->Name());
    // Constants are brought up to date before the upload, which goes to the program just put in
    // use.
    constants_.Update(store, maxLights_);
    program_->Upload(constants_);
    return Results::Ok;
}

void Renderer::BindTextures(GlContextState& gl, const StateStore& store) {
    // Every texture comes up to date before any is bound: an upload binds its texture to unit 0.
    std::array<GLuint, kMaxTextureStages> textures{};
    for (uint32_t stage = 0; stage < key_.stageCount; ++stage) {
        if (key_.stages[stage].sampled != 0) {
            // A sampled stage must have a texture in the store.
            textures[stage] = store.Texture(stage)->GlTexture();
        }
    }
    for (uint32_t stage = 0; stage < key_.stageCount; ++stage) {
        if (key_.stages[stage].sampled != 0) {
            gl.BindTexture(stage, textures[stage]);
            gl.BindSampler(stage, stageSamplers_[stage]);
        }
    }
}

int32_t Renderer::BindVertices(GlContextState& gl, const DrawCall& call) {
    if (call.vertexBuffer != nullptr) {
        // The buffer has its own binding and is given the index stream's name, so an indexed draw
        // can read its indices from there.
        call.vertexBuffer->Bind(indexStream_.Name());
        return static_cast<int32_t>(call.startVertex);
    }
    const VertexLayout& layout = *call.layout;
    auto found = streamArrays_.find(layout.fvf);
    if (found == streamArrays_.end()) {
        GLuint vertexArray = 0;
        // One array per format suffices, as the stream's buffer name is recorded in it and the
        // position is passed at draw time instead.
        glGenVertexArrays(1, &vertexArray);
        gl.BindVertexArray(vertexArray);
        SetUpVertexAttributes(layout, vertexStream_.Name());
        // OpenGL keeps the index buffer binding in the vertex array, so this must come after the
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream_.Name());
        found = streamArrays_.emplace(layout.fvf, vertexArray).first;
    }
    gl.BindVertexArray(found->second);
    const size_t offset =
        vertexStream_.Write(call.vertices, static_cast<size_t>(call.vertexCount) * layout.stride, layout.stride);
    // The offset must be a multiple of the stride: 640 bytes at a stride of 32 make vertex 20.
    return static_cast<int32_t>(offset / layout.stride);
}

Result Renderer::Draw(ddraw::Surface& target, const StateStore& store, const DrawCall& call) {
    // Skipped draws count as successful and touch no OpenGL state.
    if (window::FramesUnseen()) {
        return Results::Ok;
    }
    GlContextState& gl = GlContextState::Current();
    if (const Result result = PreparePipeline(gl, target, store, *call.layout); Failed(result)) {
        return result;
    }
    BindTextures(gl, store);
    const int32_t first = BindVertices(gl, call);
    const GLenum mode = ModeOf(call.primitiveType);
    if (call.indices != nullptr) {
        // This offset is in bytes while `first` counts vertices. OpenGL adds `first` to each
        // index, so with 20 there, index 5 reads vertex 25. The vertex count must be at least 1,
        // or the range's end wraps round.
        const size_t offset = indexStream_.Write(call.indices, size_t{call.indexCount} * sizeof(uint16_t), 4);
        // The range saves the driver a scan of the indices for it, at every draw from a buffer written anew.
        glDrawRangeElementsBaseVertex(mode, 0, call.vertexCount - 1, static_cast<GLsizei>(call.indexCount),
                                      GL_UNSIGNED_SHORT, ByteOffset(offset), first);
    } else {
        glDrawArrays(mode, first, static_cast<GLsizei>(call.vertexCount));
    }
    return Results::Ok;
}

Result Renderer::Clear(ddraw::Surface& target, const Viewport& viewport, std::span<const ddraw::Rect> rects,
                       uint32_t flags, uint32_t colour, float z) {
    GLbitfield mask = 0;
    if ((flags & ClearFlag::Target) != 0) {
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & ClearFlag::ZBuffer) != 0 && target.AttachedDepth() != nullptr) {
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Asking only for a depth clear on a target without depth succeeds and does nothing.
    if (mask == 0 || window::FramesUnseen()) {
        return Results::Ok;
    }
    GlContextState& gl = GlContextState::Current();
    gl.BindDrawFramebuffer(target.GlFramebuffer());
    gl.Switch(GL_SCISSOR_TEST, true);
    // glClear obeys the write masks and the scissor. A draw with ZWriteEnable at 0 leaves depth
    // writes off, and the clear would then miss the depth buffer.
    gl.SetColourMask(true, true, true, true);
    gl.SetDepthMask(true);
    const Color clearColour = Color::FromArgb(colour);
    gl.SetClearColour(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    gl.SetClearDepth(std::clamp(z, 0.0f, 1.0f));
    const ddraw::Rect area = RectOf(viewport);
    const std::array<ddraw::Rect, 1> whole{area};
    for (const ddraw::Rect& rect : rects.empty() ? std::span<const ddraw::Rect>(whole) : rects) {
        // A viewport from (100, 50) to (300, 150) cuts a rectangle from (0, 0) to (150, 80) down
        // to a box at (100, 50), 50 wide and 30 high. The next draw sets its own scissor again.
        const ddraw::Rect cut = ddraw::Intersect(rect, area);
        if (!cut.IsEmpty()) {
            gl.SetScissor(BoxOf(cut));
            glClear(mask);
        }
    }
    return Results::Ok;
}

} // namespace platform::d3d
