#pragma once

#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "util/2d/TextureFiles.h"
#include "util/2d/TextureFlags.h"
#include "util/Object.h"

#include <cstdint>

namespace QN_Util {

struct TextureSize {
    std::int32_t width;
    std::int32_t height;
};

// A picture file (or a tile of one) on a 16-bit Direct3D texture surface, for everything the program draws on the
// device itself rather than through the 3D engine. Every live texture is in the manager's list, so that asking
// for the same file with the same flags and mask again gives the same texture; the list holds no reference, and
// a texture leaves it when its last holder releases it. The surface belongs to the device lent to the 2D layer
// (util/2d/LentDevice.h): it is released when that device goes back and made again from the file on the next one.
class Texture : public Object {
public:
    static constexpr ClassInfo classInfo{&Object::classInfo, "Texture"};

    // A whole file, with its mask (flag 0x4; an empty mask name means the file's own "MASK" file) and mip levels
    // (flag 0x40). Null when the picture cannot be found or read, or its surface cannot be made. The result
    // carries no reference of its own.
    static Texture* Load(const String& name, std::int32_t flags, const String& maskName);
    // A texture of `tileSize` whose top-left part is `source` of the picture (x1 or y1 of -1: up to the tile's
    // size); the rest is as from a black source pixel. Tiles are found in the high-resolution folders only.
    static Texture* LoadTile(const String& name, const TextureSize& tileSize, const TextureRect& source,
                             std::int32_t flags, const String& maskName);
    // The picture's size, remembered per path (a picture that cannot be read stays unknown); reading it leaves it
    // held, so that the tiles cut next find it.
    static bool GetImageSize(const String& name, std::int32_t& width, std::int32_t& height);
    // Every size learnt so far is forgotten, as is the picture held: the same name may stand for another file once
    // the current folder has changed.
    static void ForgetImageSizes();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    const ClassInfo* GetClassInfo() const override { return &classInfo; }

    // The name is the located path of the file, or the tile key of a tile.
    const String& GetMaskName() const { return maskName_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    // After the device it was made on went back, the first call on the next device makes it again from the file.
    // Null while no device is lent, or when the file can no longer be read (tried once for each device).
    platform::ddraw::Surface* GetSurface();
    // The flags as finally used: 0x4 and 0x40 are cleared when their files turn out to be missing.
    std::int32_t GetFlags() const { return flags_; }

    // Every texture releases its surface, as the device they were made on goes back.
    static void ReleaseSurfaces();

private:
    // Where the pixels come from, to make the surface again.
    struct Source {
        String path; // the picture's file as located
        TextureRect rect;
        std::int32_t mipFiles;
        bool wholeFile;
    };

    Texture(const String& name, const String& maskName, const TextureSize& size, const Source& source,
            std::int32_t flags);

    static Texture* Find(const String& name, std::int32_t flags, const String& maskName);
    // The cached texture `key`, or null with `ready` set when the picture (and its mask) are held for a new one.
    static Texture* FindOrHold(const String& key, const String& path, String& mask, std::int32_t& flags, bool& ready);
    // A texture with its surface made; null, leaving nothing behind, when the surface cannot be made.
    static Texture* Make(const String& key, const String& mask, const TextureSize& size, const Source& source,
                         std::int32_t flags);
    // Makes the surface and fills it from the source, which is read unless it is the picture held; false, leaving
    // no surface, when a step fails.
    bool MakeSurface();

    String maskName_;
    std::int32_t width_;
    std::int32_t height_;
    Source source_;
    platform::ddraw::Ref<platform::ddraw::Surface> surface_;
    std::int32_t flags_;
    // Released with its device: made again on the first use with a device lent.
    bool surfaceReleased_ = false;
    // The list's links hold no reference: a texture leaves the list as it goes.
    Texture* previous_ = nullptr;
    Texture* next_ = nullptr;

    static Texture* newest_;
};

// Asks Direct3D to evict the managed textures from video memory; nothing before the manager has a device.
void EvictTextureCache();

} // namespace QN_Util
