#pragma once

#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "platform/ddraw/SurfaceDesc.h"
#include "world/WorldTextureSource.h"
#include "world/textures/ChannelLayout.h"

#include <array>
#include <cstdint>
#include <vector>

class WorldStream;

// A texture of the world's texture manager: a 16-bit surface shared by name with a reference count, and
// optionally a copy of its pixels in memory.
class ManagedTexture : public WorldTexture {
public:
    static constexpr std::int32_t kNameSize = 300;

    // The land texture payload's size: width, height and the 16-bit pixels.
    std::int32_t GetSerializedSize() const { return width * height * 2 + 8; }
    // The land texture payload from the surface, as RGB565.
    bool Write16(WorldStream& stream);
    // The locked surface's pixels (pitch in pixels set), or null when the surface cannot be locked.
    std::uint8_t* Lock();
    void Unlock();
    // The locked surface's rows into the copy.
    void CopyToSystem();
    // The copy back into the surface; nothing calls it in play.
    bool CopyFromSystem();
    std::int32_t BytesPerPixel() const;

    platform::ddraw::Surface* Surface() override { return surface.Get(); }
    std::int32_t Width() const override { return width; }
    std::int32_t Height() const override { return height; }

    bool hasCopy = false;
    bool copyValid = false;
    std::vector<std::uint16_t> copy;
    ManagedTexture* next = nullptr;
    ManagedTexture* previous = nullptr;
    platform::ddraw::SurfaceDesc lockDesc;
    platform::ddraw::Ref<platform::ddraw::Surface> surface;
    std::int32_t references = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = -1;
    std::array<char, kNameSize> name{};
    std::int32_t flags = 0;
    ChannelLayout layout;
};
