/*
 * Turns the store's render states and viewport into plain OpenGL values, then hands those to the
 * context's state store. RasterStateOf makes no OpenGL call, so its result can be kept and applied
 * again while the states, the viewport, the kind of vertices and the presence of depth stay the
 * same. A number without a case of its own falls back to a fixed choice and raises no error.
 */
#include "platform/d3d/RasterState.h"

#include "platform/d3d/RenderState.h"

namespace platform::d3d {
namespace {

// Gives `otherwise` for a number without a case, because the two sides fall back differently: the
// source to GL_ONE, the destination to GL_ZERO. BothSrcAlpha ends there too when it is set as a
// destination factor.
GLenum BlendFactorOf(uint32_t factor, GLenum otherwise) {
    switch (factor) {
        case Blend::Zero:
            return GL_ZERO;
        case Blend::One:
            return GL_ONE;
        case Blend::SrcColor:
            return GL_SRC_COLOR;
        case Blend::InvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha:
            return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha:
            return GL_DST_ALPHA;
        case Blend::InvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor:
            return GL_DST_COLOR;
        case Blend::InvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        case Blend::SrcAlphaSat:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return otherwise;
    }
}

GLenum CompareOf(uint32_t compare) {
    switch (compare) {
        case Compare::Never:
            return GL_NEVER;
        case Compare::Less:
            return GL_LESS;
        case Compare::Equal:
            return GL_EQUAL;
        case Compare::LessEqual:
            return GL_LEQUAL;
        case Compare::Greater:
            return GL_GREATER;
        case Compare::NotEqual:
            return GL_NOTEQUAL;
        case Compare::GreaterEqual:
            return GL_GEQUAL;
        // Compare::Always and unknown numbers such as 0 both let everything pass.
        default:
            return GL_ALWAYS;
    }
}

} // namespace

RasterState RasterStateOf(const StateStore& store, bool transformed, bool hasDepth) {
    RasterState state;
    state.blend = store.RenderStateValue(RenderState::AlphaBlendEnable) != 0;
    const uint32_t source = store.RenderStateValue(RenderState::SrcBlend);
    // DestBlend is not read in this branch. With BothInvSrcAlpha and a source alpha of 0.25, the
    // source counts 0.75 and the destination 0.25.
    if (source == Blend::BothSrcAlpha || source == Blend::BothInvSrcAlpha) {
        const bool inverse = source == Blend::BothInvSrcAlpha;
        state.blendSource = inverse ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
        state.blendDest = inverse ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    } else {
        state.blendSource = BlendFactorOf(source, GL_ONE);
        state.blendDest = BlendFactorOf(store.RenderStateValue(RenderState::DestBlend), GL_ZERO);
    }
    // UseW differs from False, so it tests just as True does. While the test is off OpenGL writes
    // no depth either, whatever depthWrite says.
    state.depthTest = hasDepth && store.RenderStateValue(RenderState::ZEnable) != ZBufferType::False;
    state.depthFunc = CompareOf(store.RenderStateValue(RenderState::ZFunc));
    state.depthWrite = store.RenderStateValue(RenderState::ZWriteEnable) != 0;
    // Framebuffers hold the top row first, so a triangle clockwise on the screen is counter-clockwise to OpenGL:
    // a front face.
    const uint32_t cull = store.RenderStateValue(RenderState::CullMode);
    // None and unknown numbers draw both sides; cullFace is then GL_BACK, without effect.
    state.cull = cull == Cull::Clockwise || cull == Cull::CounterClockwise;
    state.cullFace = cull == Cull::Clockwise ? GL_FRONT : GL_BACK;
    switch (store.RenderStateValue(RenderState::FillMode)) {
        case Fill::Point:
            state.polygonMode = GL_POINT;
            break;
        case Fill::Wireframe:
            state.polygonMode = GL_LINE;
            break;
        default:
            state.polygonMode = GL_FILL;
            break;
    }
    // Screen vertices carry their final depth; untransformed ones are mapped into the viewport's range.
    state.depthClamp = transformed;
    // With a range of 0 to 0.5, OpenGL maps a normalised depth of 0, the middle of -1 to 1, to
    // 0.25.
    const Viewport& viewport = store.GetViewport();
    state.depthNear = transformed ? 0.0f : viewport.minZ;
    state.depthFar = transformed ? 1.0f : viewport.maxZ;
    return state;
}

void ApplyRasterState(const RasterState& wanted, window::GlContextState& gl) {
    // Factors, functions and faces are set even while their switch is off, so the resulting state
    // depends on `wanted` alone.
    gl.Switch(GL_BLEND, wanted.blend);
    gl.SetBlendFunc(wanted.blendSource, wanted.blendDest);
    gl.Switch(GL_DEPTH_TEST, wanted.depthTest);
    gl.SetDepthFunc(wanted.depthFunc);
    gl.SetDepthMask(wanted.depthWrite);
    gl.Switch(GL_CULL_FACE, wanted.cull);
    gl.SetCullFace(wanted.cullFace);
    gl.SetPolygonMode(wanted.polygonMode);
    gl.Switch(GL_DEPTH_CLAMP, wanted.depthClamp);
    gl.SetDepthRange(wanted.depthNear, wanted.depthFar);
}

} // namespace platform::d3d
