#pragma once

#include "platform/d3d/Device.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace util2dtest {

// An X8R8G8B8 render target of a test's own on the test device, in place of the device's while it lives.
class OwnRenderTarget {
public:
    OwnRenderTarget(std::uint32_t width, std::uint32_t height);
    ~OwnRenderTarget();
    OwnRenderTarget(const OwnRenderTarget&) = delete;
    OwnRenderTarget& operator=(const OwnRenderTarget&) = delete;

    // Clears the target black, runs `draw` inside a scene and reads the pixels back (0x00RRGGBB, top row first).
    std::vector<std::uint32_t> Render(const std::function<void()>& draw);
    std::vector<std::uint32_t> Pixels();

    platform::d3d::Device& Device() const { return device_; }

private:
    platform::d3d::Device& device_;
    std::uint32_t width_;
    std::uint32_t height_;
    platform::ddraw::Ref<platform::ddraw::Surface> previousTarget_;
    platform::d3d::Viewport previousViewport_;
    platform::ddraw::Ref<platform::ddraw::Surface> target_;
};

} // namespace util2dtest
