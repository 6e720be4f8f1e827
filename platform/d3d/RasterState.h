#pragma once

#include "platform/d3d/StateStore.h"
#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"

namespace platform::d3d {

// The fixed OpenGL switches a draw needs: blending, depth, culling, fill mode and depth mapping.
struct RasterState {
    bool blend = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDest = GL_ZERO;
    bool depthTest = false;
    GLenum depthFunc = GL_LEQUAL;
    bool depthWrite = true;
    bool cull = false;
    GLenum cullFace = GL_BACK;
    GLenum polygonMode = GL_FILL;
    bool depthClamp = false;
    float depthNear = 0.0f;
    float depthFar = 1.0f;

    bool operator==(const RasterState&) const = default;
};

// The switches for drawing `transformed` (screen) or untransformed vertices into a target with or without depth.
RasterState RasterStateOf(const StateStore& store, bool transformed, bool hasDepth);

void ApplyRasterState(const RasterState& wanted, window::GlContextState& gl);

} // namespace platform::d3d
