#include "platform/d3d/Renderer.h"

#include "platform/d3d/ClearFlag.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/ShaderKey.h"
#include "platform/d3d/VertexAttributes.h"
#include "platform/ddraw/GlStateGuard.h"

#include <algorithm>
#include <array>

namespace platform::d3d {
namespace {

constexpr size_t kVertexStreamBytes = 4u << 20;
constexpr size_t kIndexStreamBytes = 1u << 20;

// The renderer whose picture of OpenGL's state is current; any other must forget its own before it draws.
const Renderer* gContextOwner = nullptr;

GLenum ModeOf(uint32_t primitiveType) {
    static constexpr std::array<GLenum, 7> kModes{GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                                                  GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    return kModes[primitiveType];
}

ddraw::Rect RectOf(const Viewport& viewport) {
    return {static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
            static_cast<int32_t>(viewport.x + viewport.width), static_cast<int32_t>(viewport.y + viewport.height)};
}

const void* ByteOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

} // namespace

Renderer::Renderer(uint32_t maxLights)
    : maxLights_(maxLights), vertexStream_(kVertexStreamBytes), indexStream_(kIndexStreamBytes) {}

Renderer::~Renderer() {
    for (const auto& [fvf, vertexArray] : streamArrays_) {
        glDeleteVertexArrays(1, &vertexArray);
    }
    if (gContextOwner == this) {
        gContextOwner = nullptr;
    }
}

void Renderer::Forget() {
    bound_ = Bound{};
    pipelineKnown_ = false;
}

void Renderer::TakeOverContext() {
    if (gContextOwner == this && bound_.raster) {
        return;
    }
    Forget();
    gContextOwner = this;
    // Switches the device never varies.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_SCISSOR_TEST);
}

Result Renderer::PreparePipeline(ddraw::Surface& target, const StateStore& store, const VertexLayout& layout) {
    const GLuint framebuffer = target.GlFramebuffer();
    if (bound_.framebuffer != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        bound_.framebuffer = framebuffer;
    }
    const StateVersions& versions = store.Versions();
    const bool hasDepth = target.AttachedDepth() != nullptr;
    const bool pipelineChanged =
        !pipelineKnown_ || versions.pipeline != pipelineSeen_ || layout.fvf != fvfSeen_ || hasDepth != depthSeen_;
    if (pipelineChanged) {
        key_ = MakeShaderKey(store, layout, maxLights_);
        program_ = shaders_.Get(key_);
        for (uint32_t stage = 0; stage < key_.stageCount; ++stage) {
            if (key_.stages[stage].sampled != 0) {
                stageSamplers_[stage] = samplers_.Get(SamplerKey::Of(store, stage));
            }
        }
    }
    if (pipelineChanged || versions.viewport != viewportSeen_) {
        const RasterState raster = RasterStateOf(store, layout.transformed, hasDepth);
        if (!bound_.raster || !(*bound_.raster == raster)) {
            ApplyRasterState(raster, bound_.raster ? &*bound_.raster : nullptr);
            bound_.raster = raster;
        }
        const Viewport& viewport = store.GetViewport();
        if (!bound_.viewport || !(*bound_.viewport == viewport)) {
            const ddraw::Rect rect = RectOf(viewport);
            glViewport(rect.left, rect.top, rect.Width(), rect.Height());
            glScissor(rect.left, rect.top, rect.Width(), rect.Height());
            bound_.viewport = viewport;
        }
    }
    pipelineKnown_ = true;
    pipelineSeen_ = versions.pipeline;
    viewportSeen_ = versions.viewport;
    fvfSeen_ = layout.fvf;
    depthSeen_ = hasDepth;
    if (program_ == nullptr) {
        return Results::ShaderFailed;
    }
    if (bound_.program != program_->Name()) {
        glUseProgram(program_->Name());
        bound_.program = program_->Name();
    }
    constants_.Update(store, maxLights_);
    program_->Upload(constants_);
    return Results::Ok;
}

void Renderer::BindTextures(const StateStore& store) {
    for (uint32_t stage = 0; stage < key_.stageCount; ++stage) {
        if (key_.stages[stage].sampled == 0) {
            continue;
        }
        ddraw::Surface* surface = store.Texture(stage);
        // Brings the texture up to date first; the upload puts the bindings back as they were.
        const GLuint texture = surface->GlTexture();
        if (bound_.surfaces[stage].Get() != surface || bound_.textures[stage] != texture) {
            glActiveTexture(GL_TEXTURE0 + stage);
            glBindTexture(GL_TEXTURE_2D, texture);
            // Holding the surface keeps its texture name from going to another while this binding is trusted.
            bound_.surfaces[stage] = ddraw::Ref(surface);
            bound_.textures[stage] = texture;
        }
        if (bound_.samplers[stage] != stageSamplers_[stage]) {
            glBindSampler(stage, stageSamplers_[stage]);
            bound_.samplers[stage] = stageSamplers_[stage];
        }
    }
}

int32_t Renderer::BindVertices(const DrawCall& call) {
    if (call.vertexBuffer != nullptr) {
        call.vertexBuffer->Bind(indexStream_.Name());
        bound_.vertexArray = 0;
        return static_cast<int32_t>(call.startVertex);
    }
    const VertexLayout& layout = *call.layout;
    auto found = streamArrays_.find(layout.fvf);
    if (found == streamArrays_.end()) {
        GLuint vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        SetUpVertexAttributes(layout, vertexStream_.Name());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStream_.Name());
        bound_.vertexArray = vertexArray;
        found = streamArrays_.emplace(layout.fvf, vertexArray).first;
    }
    if (bound_.vertexArray != found->second) {
        glBindVertexArray(found->second);
        bound_.vertexArray = found->second;
    }
    const size_t offset =
        vertexStream_.Write(call.vertices, static_cast<size_t>(call.vertexCount) * layout.stride, layout.stride);
    return static_cast<int32_t>(offset / layout.stride);
}

Result Renderer::Draw(ddraw::Surface& target, const StateStore& store, const DrawCall& call) {
    TakeOverContext();
    if (const Result result = PreparePipeline(target, store, *call.layout); Failed(result)) {
        return result;
    }
    BindTextures(store);
    const int32_t first = BindVertices(call);
    const GLenum mode = ModeOf(call.primitiveType);
    if (call.indices != nullptr) {
        const size_t offset = indexStream_.Write(call.indices, size_t{call.indexCount} * sizeof(uint16_t), 4);
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_SHORT, ByteOffset(offset),
                                 first);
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
    if (mask == 0) {
        return Results::Ok;
    }
    const ddraw::GlStateGuard guard;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.GlFramebuffer());
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Color clearColour = Color::FromArgb(colour);
    glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    const ddraw::Rect area = RectOf(viewport);
    const std::array<ddraw::Rect, 1> whole{area};
    for (const ddraw::Rect& rect : rects.empty() ? std::span<const ddraw::Rect>(whole) : rects) {
        const ddraw::Rect cut = ddraw::Intersect(rect, area);
        if (!cut.IsEmpty()) {
            glScissor(cut.left, cut.top, cut.Width(), cut.Height());
            glClear(mask);
        }
    }
    return Results::Ok;
}

} // namespace platform::d3d
