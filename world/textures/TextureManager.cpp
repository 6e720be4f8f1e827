/*
 * Turns pictures, world file payloads and pixel arrays into 16-bit DirectDraw surfaces and keeps
 * the textures in a doubly linked, reference-counted list. A load searches the list by name, finds
 * and reads the file, creates a surface in the format its flags select, lists the texture and then
 * writes the texels. A device has to be attached first, because surfaces are created through the
 * DirectDraw object of its render target. The two counters follow the surfaces gained and dropped
 * here, at two bytes a texel of the top level, so mip levels are not in the byte count.
 */
#include "world/textures/TextureManager.h"

#include "platform/d3d/Device.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/fs/FileSystem.h"
#include "world/FixedName.h"
#include "world/WorldDebug.h"
#include "world/file/WorldFileStream.h"
#include "world/file/WorldStreamFields.h"
#include "world/textures/SurfacePixels.h"
#include "world/textures/TextureFolders.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

using platform::ddraw::PixelFormat;
using platform::ddraw::PixelFormatFlag;
using platform::ddraw::Ref;
using platform::ddraw::Surface;

constexpr std::uint32_t kTextureBits = 16;
constexpr std::int32_t kBytesPerTexel = 2;
// Mip files are numbered from 2: "_MIP2" is the first level below the base picture.
constexpr std::int32_t kFirstMipLevel = 2;
// The part of a name a mip file's name replaces: ".bmp".
constexpr std::size_t kExtensionLength = 4;
// All land textures are listed under this one name; each still gets its own entry, because Adopt
// does not search the list.
constexpr const char* kGeneratedName = "Load16GeneratedTexture";
constexpr const char* kArrayName = "@Made from array";
constexpr std::int32_t kLandTextureFlags = TextureLoadFlag::Stage1;

// Clearing the lowest set bit leaves zero only for a single bit: 0x8000 & 0x7FFF is 0, while
// 0xF000 & 0xEFFF is 0xE000.
bool OneBitMask(std::uint32_t mask) {
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// The land textures' pixels, in a buffer that only grows.
std::vector<std::uint16_t> landPixels;

// "wall" and level 2 give "wall_MIP2.bmp".
std::string MipFileName(const std::string& stem, std::int32_t level) {
    return stem + "_MIP" + std::to_string(level) + ".bmp";
}

} // namespace

TextureManager::TextureManager() {
    SetTextureFolders(1);
}

TextureManager::~TextureManager() {
    while (textures_ != nullptr) {
        WorldDebug("TextureManager Destructor: Warning, cleaning up unreleased texture: %s\n", textures_->name.data());
        ManagedTexture* texture = textures_;
        // Release moves the list head only when the last reference goes, so this repeats until the
        // head is another texture. It compares pointers and does not read the freed texture.
        while (texture == textures_) {
            Release(texture);
        }
    }
}

void TextureManager::AttachDevice(platform::d3d::Device* device) {
    device_ = device;
    deviceAttached_ = device != nullptr;
    // Without a device the formats found earlier stay as they are; CreateSurface then returns
    // null.
    if (device == nullptr) {
        return;
    }
    device->EnumTextureFormats([this](const PixelFormat& format) {
        constexpr std::uint32_t kSkipped =
            PixelFormatFlag::Luminance | PixelFormatFlag::BumpLuminance | PixelFormatFlag::BumpDuDv;
        if ((format.flags & kSkipped) != 0 || (format.flags & PixelFormatFlag::FourCC) != 0 || format.fourCC != 0 ||
            format.bitCount != kTextureBits) {
            return true;
        }
        // Each match overwrites the one before it, so the last format enumerated of each kind is
        // kept. An alpha mask of 0x8000 goes to the one-bit format, one of 0xF000 to the alpha
        // format.
        if ((format.flags & PixelFormatFlag::AlphaPixels) == 0) {
            opaqueFormat_ = format;
        } else if (OneBitMask(format.alphaMask)) {
            oneBitAlphaFormat_ = format;
        } else {
            alphaFormat_ = format;
        }
        return true;
    });
}

bool TextureManager::FindTextureFile(const char* name, std::string& path) const {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    // Opening the file is the test for its existence; the handle is a temporary, and the caller
    // opens the path again to read it. `path` is written only on success.
    if (platform::fs::OpenFile(name, "rb")) {
        path = name;
        return true;
    }
    for (std::int32_t slot = 0; slot < TheTextureFolders.count; ++slot) {
        std::string candidate = std::string(TheTextureFolders.folders[static_cast<std::size_t>(slot)].data()) + name;
        if (platform::fs::OpenFile(candidate, "rb")) {
            path = std::move(candidate);
            return true;
        }
    }
    return false;
}

const PixelFormat& TextureManager::FormatFor(std::int32_t flags) const {
    // One-bit alpha is tested first and wins when both alpha flags are set.
    if ((flags & TextureLoadFlag::OneBitAlpha) != 0) {
        return oneBitAlphaFormat_;
    }
    if ((flags & TextureLoadFlag::AlphaFormat) != 0) {
        return alphaFormat_;
    }
    return opaqueFormat_;
}

Ref<Surface> TextureManager::CreateSurface(std::int32_t width, std::int32_t height, std::int32_t flags,
                                           std::int32_t mipLevels) const {
    using platform::ddraw::DescFlag;
    using platform::ddraw::SurfaceCap;
    Ref<Surface> target;
    Ref<platform::ddraw::DirectDraw> directDraw;
    // The render target is needed only to reach the DirectDraw object that creates the new
    // surface.
    if (device_ == nullptr || platform::ddraw::Failed(device_->GetRenderTarget(target)) || !target ||
        platform::ddraw::Failed(target->GetDDInterface(directDraw)) || !directDraw) {
        return nullptr;
    }
    platform::ddraw::SurfaceDesc desc;
    // DirectDraw reads only the description fields whose bits are set here, so a further field
    // needs its bit as well.
    desc.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::PixelFormat | DescFlag::TextureStage;
    desc.width = static_cast<std::uint32_t>(width);
    desc.height = static_cast<std::uint32_t>(height);
    desc.caps.caps = SurfaceCap::Texture;
    // Managed textures are moved in and out of video memory by Direct3D itself.
    desc.caps.caps2 = platform::ddraw::SurfaceCap2::TextureManage;
    // This clears all capabilities, so it has to come before the mip chain block, which adds its
    // own to what is left.
    if ((flags & TextureLoadFlag::PlainSurface) != 0) {
        desc.caps = {};
        desc.flags &= ~DescFlag::TextureStage;
    }
    if ((flags & TextureLoadFlag::MipChain) != 0) {
        desc.flags |= DescFlag::MipMapCount;
        // The base surface counts as a level: two mip files make a chain of 3.
        desc.mipMapCount = static_cast<std::uint32_t>(mipLevels + 1);
        desc.caps.caps |= SurfaceCap::MipMap | SurfaceCap::Complex;
    }
    desc.pixelFormat = FormatFor(flags);
    if ((flags & TextureLoadFlag::Stage1) != 0) {
        desc.textureStage = 1;
    } else if ((flags & TextureLoadFlag::Stage2) != 0) {
        desc.textureStage = 2;
    }
    Ref<Surface> surface;
    if (platform::ddraw::Failed(directDraw->CreateSurface(desc, surface))) {
        return nullptr;
    }
    return surface;
}

// Puts a surface into a texture and adds it to the counts. A new texture goes to the head of the
// list with one reference; an existing one keeps its place and its references. The caller must
// already have taken the old surface of an existing texture out of the counts, or it would be
// counted twice. A 256 x 256 texture adds 131072 bytes.
ManagedTexture* TextureManager::Adopt(ManagedTexture* existing, const char* name, std::int32_t width,
                                      std::int32_t height, Ref<Surface> surface, std::int32_t flags) {
    ++textureCount_;
    byteCount_ += width * height * kBytesPerTexel;
    ManagedTexture* texture = existing;
    if (texture == nullptr) {
        texture = new ManagedTexture;
        texture->next = textures_;
        if (textures_ != nullptr) {
            textures_->previous = texture;
        }
        textures_ = texture;
        texture->references = 1;
    }
    CopyFixedName(texture->name, name);
    texture->width = width;
    texture->height = height;
    texture->surface = std::move(surface);
    texture->flags = flags;
    return texture;
}

ManagedTexture* TextureManager::Load(const char* name, const char* /*mask*/, std::int32_t flags,
                                     ManagedTexture* existing) {
    // The old surface leaves the counts while the texture still has its old size, since Adopt
    // overwrites width and height. From here on a failure before Adopt returns `existing`, still
    // listed but without a surface; for a fresh load that is null.
    if (existing != nullptr && existing->surface) {
        existing->surface.Reset();
        --textureCount_;
        byteCount_ -= existing->width * existing->height * kBytesPerTexel;
    }
    // Names are compared without regard to case, and a hit keeps the flags it was loaded with,
    // whatever `flags` asks for. A reload needs NoSharing, because otherwise the search could
    // return a listed texture of that name before anything is read.
    if ((flags & TextureLoadFlag::NoSharing) == 0) {
        for (ManagedTexture* texture = textures_; texture != nullptr; texture = texture->next) {
            if (strcasecmp(texture->name.data(), name) == 0) {
                ++texture->references;
                return texture;
            }
        }
    }
    std::string path;
    if (!FindTextureFile(name, path)) {
        WorldDebug("TextureManager::Load() - File not found: %s\n", name);
        return existing;
    }
    // A name too short to end in ".bmp" has no mip files.
    const std::string stem =
        std::strlen(name) >= kExtensionLength ? std::string(name, std::strlen(name) - kExtensionLength) : std::string();
    std::int32_t mipLevels = 0;
    if ((flags & TextureLoadFlag::MipChain) != 0) {
        std::string mipPath;
        // Counts the levels up to the first gap: with _MIP2, _MIP3 and _MIP5 present the result is
        // 2. Only the existence matters here; LoadMipLevels looks the paths up again.
        while (!stem.empty() && FindTextureFile(MipFileName(stem, mipLevels + kFirstMipLevel).c_str(), mipPath)) {
            ++mipLevels;
        }
        if (mipLevels == 0) {
            // Without mip files the flag goes, so that CreateSurface makes a single surface,
            // LoadMipLevels is skipped and the texture does not record a chain.
            flags &= ~TextureLoadFlag::MipChain;
        }
    }
    // The pixels lie in a buffer that the next read may overwrite, so this picture has to reach
    // the surface before LoadMipLevels reads others.
    TexturePicture picture;
    if (!ReadTexturePicture(path.c_str(), picture)) {
        WorldDebug("TextureManager::Load() - failed on bitmap file: %s (w,h = %d,%d)\n", path.c_str(), 0, 0);
        return existing;
    }
    Ref<Surface> surface = CreateSurface(picture.width, picture.height, flags, mipLevels);
    if (!surface) {
        WorldDebug("TextureManager::Load() - failed on bitmap file: %s (w,h = %d,%d)\n", path.c_str(), picture.width,
                   picture.height);
        return existing;
    }
    ManagedTexture* texture = Adopt(existing, name, picture.width, picture.height, surface, flags);
    if (!WritePictureToSurface(*surface, picture, flags, texture->layout)) {
        WorldDebug("TextureManager::Load() - Lock() failed on bitmap file: %s (w,h = %d,%d)\n", name, picture.width,
                   picture.height);
        // Undoes what Adopt counted. The texture stays listed with its reference, and because its
        // surface is gone Release will not subtract it a second time.
        texture->surface.Reset();
        --textureCount_;
        byteCount_ -= picture.width * picture.height * kBytesPerTexel;
        return texture;
    }
    // The copy is taken between Lock and Unlock, after the texels have been written; a failed lock
    // just leaves the texture without one.
    if ((flags & TextureLoadFlag::SystemCopy) != 0 && texture->Lock() != nullptr) {
        texture->hasCopy = true;
        texture->CopyToSystem();
        texture->Unlock();
    }
    if ((flags & TextureLoadFlag::MipChain) != 0) {
        LoadMipLevels(*texture, stem, mipLevels);
    }
    return texture;
}

// Walks down the chain from the base surface, each attached surface being the next smaller level,
// and fills level k from the file numbered k. It ends early when the chain has no further surface.
void TextureManager::LoadMipLevels(ManagedTexture& texture, const std::string& stem, std::int32_t levels) {
    platform::ddraw::SurfaceCaps caps;
    caps.caps = platform::ddraw::SurfaceCap::Texture | platform::ddraw::SurfaceCap::MipMap;
    Ref<Surface> level = texture.surface;
    for (std::int32_t k = kFirstMipLevel; k < kFirstMipLevel + levels; ++k) {
        Ref<Surface> next;
        if (platform::ddraw::Failed(level->GetAttachedSurface(caps, next)) || !next) {
            return;
        }
        level = std::move(next);
        std::string path;
        TexturePicture picture;
        // A local layout per level, so that the texture keeps the one taken from its base surface.
        ChannelLayout layout;
        // A level whose file cannot be read is left unwritten, and the walk goes on to the next
        // one.
        if (FindTextureFile(MipFileName(stem, k).c_str(), path) && ReadTexturePicture(path.c_str(), picture)) {
            WritePictureToSurface(*level, picture, texture.flags, layout);
        }
    }
}

// Unlinks and deletes the texture when its count reaches zero. True means that a reference was
// given back, not that the texture is gone, so the caller must not use its pointer afterwards
// unless it holds another reference.
bool TextureManager::Release(ManagedTexture* texture) {
    if (texture == nullptr) {
        return false;
    }
    if (--texture->references > 0) {
        return true;
    }
    if (texture->previous != nullptr) {
        texture->previous->next = texture->next;
    } else {
        // Without a predecessor the texture is the head, so the head moves on.
        textures_ = texture->next;
    }
    if (texture->next != nullptr) {
        texture->next->previous = texture->previous;
    }
    // A texture that lost its surface in a failed load has already left the counts.
    if (texture->surface) {
        --textureCount_;
        byteCount_ -= texture->width * texture->height * kBytesPerTexel;
    }
    delete texture;
    return true;
}

ManagedTexture* TextureManager::Load16GeneratedTexture(WorldStream& stream) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The product is formed in 64 bits, so huge sizes from the file cannot wrap around and pass. A
    // 2 x 2 texture needs 8 bytes left in the stream.
    if (!ReadInt32(stream, width) || !ReadInt32(stream, height) || width < 1 || height < 1 ||
        static_cast<std::int64_t>(width) * height * kBytesPerTexel > stream.BytesLeft()) {
        return nullptr;
    }
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    landPixels.resize(count);
    // The payload is read in full before the surface is tried, which is what leaves the stream
    // behind it even when CreateSurface fails.
    for (std::uint16_t& pixel : landPixels) {
        ReadUint16(stream, pixel);
    }
    Ref<Surface> surface = CreateSurface(width, height, kLandTextureFlags, 0);
    if (!surface) {
        return nullptr;
    }
    ManagedTexture* texture = Adopt(nullptr, kGeneratedName, width, height, surface, kLandTextureFlags);
    std::uint8_t* rows = texture->Lock();
    if (rows == nullptr) {
        return texture;
    }
    const std::int32_t bytes = texture->BytesPerPixel();
    platform::ddraw::PixelFormat format;
    surface->GetPixelFormat(format);
    // The layout comes from the surface itself, because the texels have to match the channel
    // positions it really has, which need not be RGB565.
    texture->layout = ChannelLayout::Of(format);
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows are a pitch apart, which may be more than width times the texel size.
        std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * texture->lockDesc.pitch;
        for (std::int32_t x = 0; x < width; ++x) {
            // The pixel goes by way of 8-bit channels: 0xF800 has red 31, which becomes 248, so
            // rgb is 0xF80000 and Put places 0xF8 in the surface's red field. No alpha bits are
            // set.
            const std::uint32_t rgb =
                FromRgb565(landPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x)]);
            const ChannelLayout& layout = texture->layout;
            WriteSurfacePixel(row, x, bytes,
                              layout.red.Put(rgb >> 16 & 0xFF) | layout.green.Put(rgb >> 8 & 0xFF) |
                                  layout.blue.Put(rgb & 0xFF));
        }
    }
    // Land textures keep a system copy without the SystemCopy flag, which kLandTextureFlags does
    // not contain.
    texture->hasCopy = true;
    texture->CopyToSystem();
    texture->Unlock();
    return texture;
}

ManagedTexture* TextureManager::MakeTextureFromArray(const std::uint32_t* pixels, std::int32_t width,
                                                     std::int32_t height, std::int32_t stride, std::int32_t limitX,
                                                     std::int32_t limitY, std::int32_t flags) {
    Ref<Surface> surface =
        width > 0 && height > 0 && pixels != nullptr ? CreateSurface(width, height, flags, 0) : nullptr;
    if (!surface) {
        WorldDebug("TextureManager::MakeTextureFromArray() - failed (w,h=%d,%d).\n", width, height);
        return nullptr;
    }
    // The source as a picture of the limits, its rows `stride` apart.
    std::vector<std::uint32_t> source(static_cast<std::size_t>(std::max(0, limitX)) *
                                      static_cast<std::size_t>(std::max(0, limitY)));
    // `stride` counts pixels, not bytes. With a stride of 8 and a limitX of 4, the pixel at x 3, y
    // 2 is read from index 19 and stored at index 11. The array must hold every pixel within the
    // limits; a limit of zero or less copies nothing.
    for (std::int32_t y = 0; y < limitY; ++y) {
        for (std::int32_t x = 0; x < limitX; ++x) {
            source[static_cast<std::size_t>(y) * static_cast<std::size_t>(limitX) + static_cast<std::size_t>(x)] =
                pixels[static_cast<std::ptrdiff_t>(y) * stride + x];
        }
    }
    // The picture only views `source`, which therefore has to live until the texels are written.
    // With a width of 8 and a limitX of 4, columns 4 to 7 become 0.
    const TexturePicture picture{std::max(0, limitX), std::max(0, limitY), source};
    ManagedTexture* texture = Adopt(nullptr, kArrayName, width, height, surface, flags);
    if (!WritePictureToSurface(*surface, picture, flags, texture->layout)) {
        WorldDebug("TextureManager::MakeTextureFromArray() - failed (w,h=%d,%d).\n", width, height);
    }
    return texture;
}

WorldTexture* TextureManager::Load(const std::string& name, std::int32_t flags) {
    return Load(name.c_str(), "", flags);
}

// Every texture the manager hands out is one of its own.
void TextureManager::Release(WorldTexture* texture) {
    // The cast selects the overload that does the work; without it this method would call itself
    // without end.
    Release(static_cast<ManagedTexture*>(texture));
}

void TextureManager::Write16(WorldTexture& texture, WorldStream& stream) {
    // The cast is unchecked, so the texture must be a ManagedTexture.
    static_cast<ManagedTexture&>(texture).Write16(stream);
}

std::unique_ptr<WorldStream> TextureManager::OpenWorldFile(const std::string& path) {
    auto stream = std::make_unique<WorldFileStream>(path.c_str(), "rb");
    if (!stream->IsOpen()) {
        return nullptr;
    }
    return stream;
}

void TextureManager::Report() const {
    WorldDebug("------------- Texturemanager report\n");
    WorldDebug("Total: %d textures (%d bytes)\n", textureCount_, byteCount_);
}
