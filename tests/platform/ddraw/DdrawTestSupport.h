#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Surface.h"
#include "platform/window/GlWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform::ddraw::testing {

// The cooperative levels the engine asks for: in a window, and full screen with display modes of its own.
inline constexpr uint32_t kWindowedLevel = CooperativeFlag::Normal | CooperativeFlag::FpuSetup;
inline constexpr uint32_t kFullScreenLevel =
    CooperativeFlag::FullScreen | CooperativeFlag::AllowReboot | CooperativeFlag::Exclusive | CooperativeFlag::FpuSetup;

// A DirectDraw object without a window: every surface lives in memory.
inline Ref<DirectDraw> OpenWithoutWindow() {
    Ref<DirectDraw> directDraw;
    EXPECT_EQ(DirectDraw::Create(nullptr, directDraw), Results::Ok);
    EXPECT_EQ(directDraw->SetCooperativeLevel(nullptr, CooperativeFlag::Normal), Results::Ok);
    return directDraw;
}

// A 1024x768 window (full screen comes later, from a display mode) and a DirectDraw object on it.
inline void OpenWindow(uint32_t cooperativeFlags, std::unique_ptr<window::GlWindow>& window,
                       Ref<DirectDraw>& directDraw) {
    std::string error;
    window = window::GlWindow::Create("TAVO", 1024, 768, window::WindowMode::Windowed, error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_EQ(DirectDraw::Create(nullptr, directDraw), Results::Ok);
    ASSERT_EQ(directDraw->SetCooperativeLevel(window.get(), cooperativeFlags), Results::Ok);
}

// The primary surface with one back buffer, asked for as the engine asks for it.
inline void MakeFlipChain(DirectDraw& directDraw, Ref<Surface>& primary, Ref<Surface>& back) {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps | DescFlag::BackBufferCount;
    desc.caps.caps = SurfaceCap::Primary | SurfaceCap::Flip | SurfaceCap::Complex | SurfaceCap::Device3D;
    desc.backBufferCount = 1;
    ASSERT_EQ(directDraw.CreateSurface(desc, primary), Results::Ok);
    ASSERT_EQ(primary->GetAttachedSurface({SurfaceCap::BackBuffer}, back), Results::Ok);
}

inline SurfaceDesc Describe(uint32_t width, uint32_t height, PixelLayout layout, uint32_t caps) {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps | DescFlag::Width | DescFlag::Height | DescFlag::PixelFormat;
    desc.width = width;
    desc.height = height;
    desc.pixelFormat = FormatOf(layout);
    desc.caps.caps = caps;
    return desc;
}

inline Ref<Surface> MakeSurface(DirectDraw& directDraw, uint32_t width, uint32_t height, PixelLayout layout,
                                uint32_t caps = SurfaceCap::SystemMemory) {
    Ref<Surface> surface;
    EXPECT_EQ(directDraw.CreateSurface(Describe(width, height, layout, caps), surface), Results::Ok);
    return surface;
}

inline SurfaceDesc DescribePrimary() {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps;
    desc.caps.caps = SurfaceCap::Primary;
    return desc;
}

inline Ref<Surface> MakePrimary(DirectDraw& directDraw) {
    Ref<Surface> primary;
    EXPECT_EQ(directDraw.CreateSurface(DescribePrimary(), primary), Results::Ok);
    return primary;
}

// Every pixel of a surface as raw values, row by row, read through a whole-surface lock.
inline std::vector<uint32_t> ReadAll(Surface& surface, uint32_t flags = LockFlag::Wait | LockFlag::ReadOnly) {
    SurfaceDesc desc;
    if (surface.Lock(nullptr, desc, flags) != Results::Ok) {
        ADD_FAILURE() << "lock failed";
        return {};
    }
    const PixelLayout layout = *LayoutOf(desc.pixelFormat);
    const uint32_t bytes = BitsPerPixel(layout) / 8;
    // Sized once: growing it pixel by pixel cost a screen-sized read most of a second in the sanitized build.
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.width) * desc.height);
    uint32_t* out = pixels.data();
    for (uint32_t y = 0; y < desc.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch;
        for (uint32_t x = 0; x < desc.width; ++x) {
            std::memcpy(out++, row + x * bytes, bytes);
        }
    }
    EXPECT_EQ(surface.Unlock(nullptr), Results::Ok);
    return pixels;
}

// Writes raw values row by row through a whole-surface lock (16- and 32-bit layouts).
inline void WriteAll(Surface& surface, const std::vector<uint32_t>& pixels) {
    SurfaceDesc desc;
    ASSERT_EQ(surface.Lock(nullptr, desc, LockFlag::Wait | LockFlag::WriteOnly), Results::Ok);
    const uint32_t bytes = desc.pixelFormat.bitCount / 8;
    ASSERT_EQ(pixels.size(), size_t{desc.width} * desc.height);
    for (uint32_t y = 0; y < desc.height; ++y) {
        auto* row = static_cast<uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch;
        for (uint32_t x = 0; x < desc.width; ++x) {
            std::memcpy(row + x * bytes, &pixels[size_t{y} * desc.width + x], bytes);
        }
    }
    ASSERT_EQ(surface.Unlock(nullptr), Results::Ok);
}

inline Result Fill(Surface& surface, const Rect* rect, uint32_t value) {
    BltFx fx;
    fx.fillColor = value;
    return surface.Blt(rect, nullptr, nullptr, BltFlag::ColorFill | BltFlag::Wait, &fx);
}

} // namespace platform::ddraw::testing
