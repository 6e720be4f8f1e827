#pragma once

#include "platform/ddraw/PixelFormat.h"

#include <cstdint>

namespace platform::ddraw {

// Which fields of a SurfaceDesc are given.
struct DescFlag {
    static constexpr uint32_t Caps = 0x1;
    static constexpr uint32_t Height = 0x2;
    static constexpr uint32_t Width = 0x4;
    static constexpr uint32_t Pitch = 0x8;
    static constexpr uint32_t BackBufferCount = 0x20;
    static constexpr uint32_t PixelFormat = 0x1000;
    static constexpr uint32_t SourceColorKey = 0x10000;
    static constexpr uint32_t MipMapCount = 0x20000;
    static constexpr uint32_t RefreshRate = 0x40000;
    static constexpr uint32_t LinearSize = 0x80000;
    static constexpr uint32_t TextureStage = 0x100000;
};

// What a surface is and where it lives.
struct SurfaceCap {
    static constexpr uint32_t BackBuffer = 0x4;
    static constexpr uint32_t Complex = 0x8;
    static constexpr uint32_t Flip = 0x10;
    static constexpr uint32_t FrontBuffer = 0x20;
    static constexpr uint32_t OffScreenPlain = 0x40;
    static constexpr uint32_t Primary = 0x200;
    static constexpr uint32_t SystemMemory = 0x800;
    static constexpr uint32_t Texture = 0x1000;
    static constexpr uint32_t Device3D = 0x2000;
    static constexpr uint32_t VideoMemory = 0x4000;
    static constexpr uint32_t ZBuffer = 0x20000;
    static constexpr uint32_t MipMap = 0x400000;
    static constexpr uint32_t LocalVideoMemory = 0x10000000;
    static constexpr uint32_t NonLocalVideoMemory = 0x20000000;
};

struct SurfaceCap2 {
    static constexpr uint32_t TextureManage = 0x10;
    static constexpr uint32_t MipMapSubLevel = 0x10000;
};

struct SurfaceCaps {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t caps3 = 0;
    uint32_t caps4 = 0;

    bool operator==(const SurfaceCaps&) const = default;
};

// Raw pixel values from `low` to `high` (both included) are transparent.
struct ColorKey {
    uint32_t low = 0;
    uint32_t high = 0;

    bool operator==(const ColorKey&) const = default;
    bool Contains(uint32_t value) const { return value >= low && value <= high; }
};

// The description of a surface, given to create one and filled by queries and locks.
struct SurfaceDesc {
    uint32_t flags = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // Bytes from one row to the next.
    int32_t pitch = 0;
    uint32_t linearSize = 0;
    uint32_t backBufferCount = 0;
    uint32_t mipMapCount = 0;
    uint32_t refreshRate = 0;
    // The pixels of a locked surface (at the locked rectangle's corner); null otherwise.
    void* surface = nullptr;
    ColorKey sourceColorKey;
    PixelFormat pixelFormat;
    SurfaceCaps caps;
    uint32_t textureStage = 0;
};

} // namespace platform::ddraw
