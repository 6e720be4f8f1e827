#pragma once

#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Result.h"
#include "platform/ddraw/SurfaceDesc.h"

#include <cstdint>
#include <optional>

namespace platform::ddraw {

// Where a surface's pixels live and what it is for.
enum class SurfaceKind {
    // The screen: what blits onto it and flips present.
    Primary,
    // Memory only: off-screen plain surfaces and system-memory rasters.
    Plain,
    // Memory, uploaded to an OpenGL texture when bound.
    Texture,
    // OpenGL colour image the 3D device renders into (back buffers, camera rasters and camera textures).
    RenderTarget,
    // OpenGL depth image.
    Depth,
};

// What the display is when a surface is asked for.
struct DisplayState {
    bool cooperativeLevelSet = false;
    bool exclusive = false;
    uint32_t width = 0;
    uint32_t height = 0;
    PixelLayout layout = PixelLayout::X8R8G8B8;
};

// A checked surface request.
struct SurfacePlan {
    SurfaceKind kind = SurfaceKind::Plain;
    PixelLayout layout = PixelLayout::X8R8G8B8;
    uint32_t width = 0;
    uint32_t height = 0;
    // Levels of the mip chain, 1 without one.
    uint32_t levels = 1;
    // A primary surface with one back buffer.
    bool flipChain = false;
    SurfaceCaps caps;
    std::optional<ColorKey> sourceColorKey;
    uint32_t textureStage = 0;
};

// The largest side of a surface.
inline constexpr uint32_t kMaxSurfaceSide = 8192;

// Checks `desc` against what surfaces can be and what the display allows; fills `plan` on success.
Result PlanSurface(const SurfaceDesc& desc, const DisplayState& display, SurfacePlan& plan);

} // namespace platform::ddraw
