#include "util/2d/Texture.h"

#include "platform/d3d/Device.h"
#include "util/2d/HeldPicture.h"
#include "util/2d/LentDevice.h"
#include "util/2d/TextureSurface.h"
#include "util/DebugLog.h"

#include <utility>
#include <vector>

namespace QN_Util {
namespace {

using platform::ddraw::Failed;
using platform::ddraw::Ref;
using platform::ddraw::Succeeded;
using platform::ddraw::Surface;
using platform::ddraw::SurfaceCap;

// What GetImageSize learnt of a path, in the order asked.
struct ImageSizeEntry {
    String path;
    std::int32_t width;
    std::int32_t height;
    bool known;
};

std::vector<ImageSizeEntry>& ImageSizes() {
    static std::vector<ImageSizeEntry> sizes;
    return sizes;
}

constexpr TextureRect kWholeSurface{0, 0, kToSurfaceEdge, kToSurfaceEdge};

// The located mask with flag 0x4, or none with the flag cleared when it cannot be found.
String LocateMask(const String& name, const String& maskName, std::int32_t& flags) {
    if ((flags & TextureFlagMask) == 0) {
        return String();
    }
    String mask = maskName.IsEmpty() ? MaskFileName(name) : maskName;
    if (!LocateTextureFile(mask)) {
        DebugLog("Texture Error: Failed to locate mask file " + maskName + ".");
        flags &= ~TextureFlagMask;
        return String();
    }
    return mask;
}

// Holds the mask; false when it had to be given up (flag 0x4 cleared, mask emptied).
bool HoldMask(String& mask, std::int32_t& flags) {
    if ((flags & TextureFlagMask) == 0 || LoadHeldPicture(MaskBuffer(), mask)) {
        return true;
    }
    DebugLog("Texture Error: Failed to load mask file " + mask + ".");
    flags &= ~TextureFlagMask;
    mask = String();
    return false;
}

// The manager's device, then the picture's file; false with the manager's line when either is missing.
bool Locate(String& path, bool (*locate)(String&)) {
    if (!InitTextureManager()) {
        DebugLog("Texture Error: Failed to get render target during load.");
        return false;
    }
    const String name = path;
    if (!locate(path)) {
        DebugLog("Texture Error: Failed to locate file " + name + ".");
        return false;
    }
    return true;
}

bool HoldImage(const String& path) {
    if (LoadHeldPicture(ImageBuffer(), path)) {
        return true;
    }
    DebugLog("Texture Error: Failed to load file " + path + ".");
    return false;
}

// Levels 2 onwards from the mip files. A file that cannot be read, or whose size is not its level's, is skipped:
// the next file fills the level it would have filled.
void FillMipLevels(Surface& top, const String& path, std::int32_t mipFiles, std::int32_t flags) {
    Ref<Surface> level(&top);
    for (std::int32_t n = kFirstMipFileLevel; n < kFirstMipFileLevel + mipFiles; ++n) {
        if (!LoadHeldPicture(ImageBuffer(), MipFileName(path, n))) {
            DebugLog("Texture Error: Failed to load mipmap file " + path + ".");
            continue;
        }
        Ref<Surface> next;
        if (Failed(level->GetAttachedSurface({SurfaceCap::Texture | SurfaceCap::MipMap}, next)) || !next) {
            return;
        }
        const HeldPicture& image = ImageBuffer();
        if (next->Width() != image.width || next->Height() != image.height) {
            DebugLog("Texture Error: Failed to load mipmap file " + path + ".");
            continue;
        }
        level = std::move(next);
        FillTextureSurface(*level, flags, kWholeSurface);
    }
}

} // namespace

Texture* Texture::newest_ = nullptr;

Texture::Texture(const String& name, const String& maskName, const TextureSize& size, const Source& source,
                 std::int32_t flags)
    : maskName_(maskName), width_(size.width), height_(size.height), source_(source), flags_(flags), next_(newest_) {
    SetName(name);
    if (newest_ != nullptr) {
        newest_->previous_ = this;
    }
    newest_ = this;
}

Texture::~Texture() {
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else {
        newest_ = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
}

Texture* Texture::Find(const String& name, std::int32_t flags, const String& maskName) {
    for (Texture* texture = newest_; texture != nullptr; texture = texture->next_) {
        if (texture->GetName() == name && texture->flags_ == flags && texture->maskName_ == maskName) {
            DebugLog("Texture Remark: Returning reference to existing texture " + name + ".");
            return texture;
        }
    }
    return nullptr;
}

Texture* Texture::FindOrHold(const String& key, const String& path, String& mask, std::int32_t& flags, bool& ready) {
    ready = false;
    if (Texture* texture = Find(key, flags, mask)) {
        return texture;
    }
    if (!HoldImage(path)) {
        return nullptr;
    }
    // A mask given up changes the flags: the texture made without it last time may be in the cache.
    if (!HoldMask(mask, flags)) {
        if (Texture* texture = Find(key, flags, mask)) {
            return texture;
        }
    }
    ready = true;
    return nullptr;
}

Texture* Texture::Make(const String& key, const String& mask, const TextureSize& size, const Source& source,
                       std::int32_t flags) {
    auto* texture = new Texture(key, mask, size, source, flags);
    // A texture without its surface would be handed out by the cache from now on.
    if (!texture->MakeSurface()) {
        delete texture;
        return nullptr;
    }
    return texture;
}

bool Texture::MakeSurface() {
    if (!InitTextureManager() || !HoldImage(source_.path)) {
        return false;
    }
    // The flags, and with them the cache key, stay as they are: a mask that cannot be read now fails the surface.
    if ((flags_ & TextureFlagMask) != 0 && !LoadHeldPicture(MaskBuffer(), maskName_)) {
        DebugLog("Texture Error: Failed to load mask file " + maskName_ + ".");
        return false;
    }
    Ref<Surface> surface =
        CreateTextureSurface({width_, height_, flags_, kSingleLevel + source_.mipFiles, source_.wholeFile});
    if (!surface || !FillTextureSurface(*surface, flags_, source_.rect)) {
        return false;
    }
    if ((flags_ & TextureFlagMipmaps) != 0) {
        FillMipLevels(*surface, source_.path, source_.mipFiles, flags_);
    }
    surface_ = std::move(surface);
    return true;
}

Surface* Texture::GetSurface() {
    if (surfaceReleased_ && LentDevice() != nullptr) {
        surfaceReleased_ = false;
        MakeSurface();
    }
    return surface_.Get();
}

void Texture::ReleaseSurfaces() {
    for (Texture* texture = newest_; texture != nullptr; texture = texture->next_) {
        texture->surface_.Reset();
        texture->surfaceReleased_ = true;
    }
}

Texture* Texture::Load(const String& name, std::int32_t flags, const String& maskName) {
    String path = name;
    if (!Locate(path, LocateTextureFile)) {
        return nullptr;
    }
    String mask = LocateMask(name, maskName, flags);
    // Counted before the cache is searched, so that a request whose mip files are missing finds the texture made
    // for it last time, whose flags lack 0x40.
    std::int32_t mipFiles = 0;
    if ((flags & TextureFlagMipmaps) != 0) {
        mipFiles = CountMipFiles(path);
        if (mipFiles == 0) {
            DebugLog("Texture Warning: No mipmap files were found for " + path + ".");
            flags &= ~TextureFlagMipmaps;
        }
    }
    bool ready = false;
    if (Texture* texture = FindOrHold(path, path, mask, flags, ready); texture != nullptr || !ready) {
        return texture;
    }
    return Make(path, mask, {ImageBuffer().width, ImageBuffer().height}, {path, kWholeSurface, mipFiles, true}, flags);
}

Texture* Texture::LoadTile(const String& name, const TextureSize& tileSize, const TextureRect& source,
                           std::int32_t flags, const String& maskName) {
    String path = name;
    if (!Locate(path, LocateHighResTextureFile)) {
        return nullptr;
    }
    String mask = LocateMask(name, maskName, flags);
    if ((flags & TextureFlagMipmaps) != 0) {
        DebugLog("Texture Warning: Mipmapping is not supported with tiled textures " + path + ".");
        flags &= ~TextureFlagMipmaps;
    }
    const String key = MakeTileKey(path, source);
    bool ready = false;
    if (Texture* texture = FindOrHold(key, path, mask, flags, ready); texture != nullptr || !ready) {
        return texture;
    }
    constexpr std::int32_t kNoMipFiles = 0;
    return Make(key, mask, tileSize, {path, source, kNoMipFiles, false}, flags);
}

bool Texture::GetImageSize(const String& name, std::int32_t& width, std::int32_t& height) {
    String path = name;
    if (!LocateHighResTextureFile(path)) {
        DebugLog("Texture Error: Failed to locate file " + name + ".");
        return false;
    }
    for (const ImageSizeEntry& entry : ImageSizes()) {
        if (entry.path == path) {
            width = entry.width;
            height = entry.height;
            return entry.known;
        }
    }
    // A picture that cannot be read is remembered as unknown, not as a picture of 0 x 0.
    const bool known = LoadHeldPicture(ImageBuffer(), path);
    const HeldPicture& image = ImageBuffer();
    ImageSizes().push_back({path, known ? image.width : 0, known ? image.height : 0, known});
    width = known ? image.width : 0;
    height = known ? image.height : 0;
    return known;
}

void Texture::ForgetImageSizes() {
    ImageSizes().clear();
    ForgetHeldPictures();
}

void EvictTextureCache() {
    platform::d3d::Device* device = LentDevice();
    if (device == nullptr) {
        return;
    }
    Ref<platform::d3d::Direct3D> direct3D;
    if (Succeeded(device->GetDirect3D(direct3D)) && direct3D) {
        direct3D->EvictManagedTextures();
    }
}

} // namespace QN_Util
