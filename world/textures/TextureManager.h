#pragma once

#include "platform/ddraw/PixelFormat.h"
#include "platform/ddraw/RefCounted.h"
#include "world/WorldTextureSource.h"
#include "world/textures/ManagedTexture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::d3d {
class Device;
}
namespace platform::ddraw {
class Surface;
}

class WorldStream;

// The world's own textures (those no model file brings): BMP pictures in 16-bit managed texture surfaces, shared
// by name; the land textures of world files; and the texture folders, also the engine's image search path.
// Streaming textures in and out is view state: no simulation reads a texture.
class TextureManager : public WorldTextureSource {
public:
    TextureManager();
    // Releases, with a warning each, the textures still listed.
    ~TextureManager() override;
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Keeps the device and picks its three 16-bit texture formats.
    void AttachDevice(platform::d3d::Device* device);
    // `name` itself, then each texture folder + `name`: the first that opens becomes `path`.
    bool FindTextureFile(const char* name, std::string& path) const;
    // A texture from a BMP file under the load flags (TextureLoadFlag); `existing`, when given (with the no-sharing
    // flag), is loaded into again. The mask name is not used. Null when the file is missing, broken or the surface
    // cannot be made.
    ManagedTexture* Load(const char* name, const char* mask, std::int32_t flags, ManagedTexture* existing = nullptr);
    // One reference fewer; the last frees the texture. False for none.
    bool Release(ManagedTexture* texture);
    // A land texture payload (width, height, RGB565 pixels) from a world file, in the opaque format for stage 1.
    // Null, with the stream after the payload, when the surface cannot be made; null, with the stream where the
    // sizes ended, when the sizes are below 1 or the stream does not hold the pixels.
    ManagedTexture* Load16GeneratedTexture(WorldStream& stream) override;
    // A texture of `width` x `height` from 0x00RRGGBB pixels `stride` apart a row; texels at or beyond `limitX`,
    // `limitY` of the source are 0. Nothing calls it in play but the large-bitmap drawer.
    ManagedTexture* MakeTextureFromArray(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                                         std::int32_t stride, std::int32_t limitX, std::int32_t limitY,
                                         std::int32_t flags);
    // The counts to the debugger output.
    void Report() const;

    // The land's side: textures by name without a mask, given back and written as records, and the world file
    // opened again to load the land's textures from it.
    WorldTexture* Load(const std::string& name, std::int32_t flags) override;
    void Release(WorldTexture* texture) override;
    void Write16(WorldTexture& texture, WorldStream& stream) override;
    std::unique_ptr<WorldStream> OpenWorldFile(const std::string& path) override;

    ManagedTexture* First() const { return textures_; }
    std::int32_t TextureCount() const { return textureCount_; }
    std::int32_t ByteCount() const { return byteCount_; }
    bool DeviceAttached() const { return deviceAttached_; }
    const platform::ddraw::PixelFormat& AlphaFormat() const { return alphaFormat_; }
    const platform::ddraw::PixelFormat& OneBitAlphaFormat() const { return oneBitAlphaFormat_; }
    const platform::ddraw::PixelFormat& OpaqueFormat() const { return opaqueFormat_; }

private:
    platform::ddraw::Ref<platform::ddraw::Surface> CreateSurface(std::int32_t width, std::int32_t height,
                                                                 std::int32_t flags, std::int32_t mipLevels) const;
    const platform::ddraw::PixelFormat& FormatFor(std::int32_t flags) const;
    ManagedTexture* Adopt(ManagedTexture* existing, const char* name, std::int32_t width, std::int32_t height,
                          platform::ddraw::Ref<platform::ddraw::Surface> surface, std::int32_t flags);
    void LoadMipLevels(ManagedTexture& texture, const std::string& stem, std::int32_t levels);

    ManagedTexture* textures_ = nullptr;
    platform::d3d::Device* device_ = nullptr;
    platform::ddraw::PixelFormat alphaFormat_;
    platform::ddraw::PixelFormat oneBitAlphaFormat_;
    platform::ddraw::PixelFormat opaqueFormat_;
    std::int32_t textureCount_ = 0;
    std::int32_t byteCount_ = 0;
    bool deviceAttached_ = false;
};
