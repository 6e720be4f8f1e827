#pragma once

#include "platform/ddraw/Surface.h"

#include <cstdint>

namespace engine {

// Locks that wait for the surface, of `rect` or (null) the whole surface, with `desc` describing what was locked;
// the first pixel of what was locked, or null on failure.
std::uint8_t* SurfaceLockRead(platform::ddraw::Surface* surface, platform::ddraw::SurfaceDesc& desc,
                              const platform::ddraw::Rect* rect = nullptr);
std::uint8_t* SurfaceLockWrite(platform::ddraw::Surface* surface, platform::ddraw::SurfaceDesc& desc);
std::uint8_t* SurfaceLockReadWrite(platform::ddraw::Surface* surface, platform::ddraw::SurfaceDesc& desc);
std::int32_t SurfaceUnlock(platform::ddraw::Surface* surface);

// The next smaller level of a mip chain, or null; the chain holds it, not the caller.
platform::ddraw::Surface* SurfaceNextLevel(platform::ddraw::Surface* surface);
// The surface `levels` steps down the chain, or null.
platform::ddraw::Surface* SurfaceLevel(platform::ddraw::Surface* surface, std::int32_t levels);

} // namespace engine
