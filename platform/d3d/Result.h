/*
 * Brings the surface layer's result type and its tests into this namespace and adds the device's
 * failure codes. Results inherits the surface layer's constants, so code here writes Results::Ok
 * and Results::ShaderFailed alike.
 */
#pragma once

#include "platform/ddraw/Result.h"

namespace platform::d3d {

using ddraw::Failed;
using ddraw::Result;
using ddraw::Succeeded;

// The device's own failures, beside the surface layer's. No caller compares against these values; they only have
// to be failures and tell apart in a log.
struct Results : ddraw::Results {
    // The codes run from 0x88760F40 to 0x88760F4F without a gap, so a new one needs a value
    // outside that range to stay distinct. The cast is there because each literal is unsigned with
    // its top bit set.
    static constexpr Result InvalidDevice = static_cast<Result>(0x88760F40u);
    static constexpr Result InvalidVertexFormat = static_cast<Result>(0x88760F41u);
    static constexpr Result InvalidPrimitiveType = static_cast<Result>(0x88760F42u);
    static constexpr Result InvalidStateBlock = static_cast<Result>(0x88760F43u);
    static constexpr Result InvalidViewport = static_cast<Result>(0x88760F44u);
    static constexpr Result SceneInScene = static_cast<Result>(0x88760F45u);
    static constexpr Result SceneNotInScene = static_cast<Result>(0x88760F46u);
    static constexpr Result StateBlockRecording = static_cast<Result>(0x88760F47u);
    static constexpr Result StateBlockNotRecording = static_cast<Result>(0x88760F48u);
    static constexpr Result LightNotSet = static_cast<Result>(0x88760F49u);
    static constexpr Result TooManyLights = static_cast<Result>(0x88760F4Au);
    static constexpr Result VertexBufferLocked = static_cast<Result>(0x88760F4Bu);
    static constexpr Result VertexBufferOptimized = static_cast<Result>(0x88760F4Cu);
    static constexpr Result IndexOutOfRange = static_cast<Result>(0x88760F4Du);
    static constexpr Result ZBufferNotPresent = static_cast<Result>(0x88760F4Eu);
    // Renderer::Draw returns this when the shader cache has no program for the current state.
    static constexpr Result ShaderFailed = static_cast<Result>(0x88760F4Fu);
};

} // namespace platform::d3d
