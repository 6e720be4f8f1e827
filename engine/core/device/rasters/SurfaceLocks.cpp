/*
 * Gives byte access to DirectDraw surfaces and walks their mip chains. The three lock functions
 * pass their flags and rectangle to one shared helper, and a pointer they return is meant for use
 * until SurfaceUnlock is called on the same surface.
 */
#include "engine/core/device/rasters/SurfaceLocks.h"

#include "engine/core/base/EngineError.h"

namespace engine {
namespace {

using namespace platform::ddraw;

std::uint8_t* Lock(Surface* surface, const Rect* rect, SurfaceDesc& desc, std::uint32_t flags) {
    if (surface == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    if (Failed(surface->Lock(rect, desc, flags))) {
        return nullptr;
    }
    return static_cast<std::uint8_t*>(desc.surface);
}

} // namespace

std::uint8_t* SurfaceLockRead(Surface* surface, SurfaceDesc& desc, const Rect* rect) {
    return Lock(surface, rect, desc, LockFlag::Wait | LockFlag::ReadOnly);
}

std::uint8_t* SurfaceLockWrite(Surface* surface, SurfaceDesc& desc) {
    return Lock(surface, nullptr, desc, LockFlag::Wait | LockFlag::WriteOnly);
}

std::uint8_t* SurfaceLockReadWrite(Surface* surface, SurfaceDesc& desc) {
    return Lock(surface, nullptr, desc, LockFlag::Wait);
}

std::int32_t SurfaceUnlock(Surface* surface) {
    if (surface == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return 0;
    }
    return Succeeded(surface->Unlock(nullptr)) ? 1 : 0;
}

Surface* SurfaceNextLevel(Surface* surface) {
    // The reference taken here ends with the function, so the returned pointer lasts only as long
    // as the chain keeps that level.
    Ref<Surface> next;
    const SurfaceCaps chain{SurfaceCap::Texture | SurfaceCap::MipMap | SurfaceCap::Complex};
    return Succeeded(surface->GetAttachedSurface(chain, next)) ? next.Get() : nullptr;
}

// With zero or negative `levels` the surface itself comes back; running off the end of the chain
// ends the loop with null.
Surface* SurfaceLevel(Surface* surface, std::int32_t levels) {
    for (std::int32_t step = 0; step < levels && surface != nullptr; ++step) {
        surface = SurfaceNextLevel(surface);
    }
    return surface;
}

} // namespace engine
