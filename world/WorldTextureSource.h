#pragma once

#include <cstdint>
#include <memory>
#include <string>

class WorldStream;

namespace platform::ddraw {
class Surface;
}

// A 16-bit texture of the texture manager.
class WorldTexture {
public:
    virtual ~WorldTexture() = default;
    // Null when the texture has no surface (no device).
    virtual platform::ddraw::Surface* Surface() = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
};

// What the world's own drawing needs of the texture manager: pictures by name, and the land's textures made from
// the records of a world file (int32 width, int32 height, then width x height RGB565 pixels from the top row),
// given back when no tile draws them, written back for the world-file writer; and the world file itself, reopened
// to load them again.
class WorldTextureSource {
public:
    virtual ~WorldTextureSource() = default;

    // The record at the stream's position as a texture with one reference, or null when it cannot be read or made.
    virtual WorldTexture* Load16GeneratedTexture(WorldStream& stream) = 0;
    // A picture file by name, with the texture manager's load flags; null when it cannot be loaded.
    virtual WorldTexture* Load(const std::string& name, std::int32_t flags) = 0;
    // Gives one reference back.
    virtual void Release(WorldTexture* texture) = 0;
    // The texture's record.
    virtual void Write16(WorldTexture& texture, WorldStream& stream) = 0;
    // The world file at `path` for reading; null when it does not open.
    virtual std::unique_ptr<WorldStream> OpenWorldFile(const std::string& path) = 0;
};
