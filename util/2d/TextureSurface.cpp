/*
 * Makes DirectDraw surfaces for textures and fills them from the held picture and mask. The
 * formats read from the lent device are kept in one shared record, which surface creation
 * consults, so InitTextureManager has to succeed before CreateTextureSurface is called. Filling
 * doesn't use that record: it takes the channel masks from the surface's own description. Both
 * steps need the same load flags, since one chooses the format by them and the other composes the
 * pixels.
 */
#include "util/2d/TextureSurface.h"

#include "platform/d3d/Device.h"
#include "platform/ddraw/DirectDraw.h"
#include "util/2d/HeldPicture.h"
#include "util/2d/LentDevice.h"
#include "util/2d/RgbPixel.h"
#include "util/2d/TextureFlags.h"
#include "util/DebugLog.h"

namespace QN_Util {
namespace {

using platform::ddraw::DescFlag;
using platform::ddraw::Failed;
using platform::ddraw::PixelFormat;
using platform::ddraw::PixelFormatFlag;
using platform::ddraw::Ref;
using platform::ddraw::Succeeded;
using platform::ddraw::Surface;
using platform::ddraw::SurfaceCap;
using platform::ddraw::SurfaceCap2;
using platform::ddraw::SurfaceDesc;

// What the manager learnt of the lent device.
struct TextureManager {
    bool initialised = false;
    PixelFormat opaque;
    PixelFormat oneBitAlpha;
    PixelFormat multiBitAlpha;
};

TextureManager manager;

// The manager's textures are 16 bits a pixel; a fill also takes 32-bit surfaces.
constexpr std::uint32_t kTextureBits = 16;
constexpr std::uint32_t kWideBits = 32;
// A picture's channel, reduced or widened to a format's.
constexpr std::uint32_t kPictureChannelBits = 8;
constexpr std::uint32_t kFullChannel = kPixelChannelMask;
constexpr std::uint32_t kBlack = 0;

// Clearing the lowest set bit leaves zero only for a single bit: 0x8000 & 0x7FFF is 0, while
// 0xF000 & 0xEFFF is 0xE000.
bool OneBitSet(std::uint32_t mask) {
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// Sorts one offered format into the three slots by its alpha. A later match overwrites an earlier
// one, so the last suitable format of each kind is the one used.
void OnEnumTextureFormat(const PixelFormat& format) {
    constexpr std::uint32_t kSkipped =
        PixelFormatFlag::Luminance | PixelFormatFlag::BumpLuminance | PixelFormatFlag::BumpDuDv;
    if ((format.flags & kSkipped) != 0 || (format.flags & PixelFormatFlag::FourCC) != 0 || format.fourCC != 0 ||
        format.bitCount != kTextureBits) {
        return;
    }
    if ((format.flags & PixelFormatFlag::AlphaPixels) == 0) {
        manager.opaque = format;
    } else if (OneBitSet(format.alphaMask)) {
        manager.oneBitAlpha = format;
    } else {
        manager.multiBitAlpha = format;
    }
}

// The colour key is tested first. With 0x4 and 0x8 together the surface gets one alpha bit, yet
// ComposePixel fills it from the mask, so a mask red of 128 or more sets it.
const PixelFormat& FormatFor(std::int32_t flags) {
    if ((flags & TextureFlagColorKey) != 0) {
        return manager.oneBitAlpha;
    }
    if ((flags & (TextureFlagMask | TextureFlagRedAlpha)) != 0) {
        return manager.multiBitAlpha;
    }
    return manager.opaque;
}

SurfaceDesc DescribeSurface(const TextureSurfaceRequest& request) {
    SurfaceDesc desc;
    desc.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::PixelFormat | DescFlag::TextureStage;
    desc.width = static_cast<std::uint32_t>(request.width);
    desc.height = static_cast<std::uint32_t>(request.height);
    desc.caps.caps = SurfaceCap::Texture;
    desc.caps.caps2 = SurfaceCap2::TextureManage;
    desc.pixelFormat = FormatFor(request.flags);
    // Tiles stop here as managed textures at stage 0, whatever their mipmap, stage or plain flags
    // say.
    if (!request.wholeFile) {
        return desc;
    }
    // Has to come before the mipmap step, because it clears all the caps and would wipe out those
    // added there.
    if ((request.flags & TextureFlagPlain) != 0) {
        desc.flags &= ~DescFlag::TextureStage;
        desc.caps = {};
    }
    if ((request.flags & TextureFlagMipmaps) != 0) {
        desc.flags |= DescFlag::MipMapCount;
        desc.mipMapCount = static_cast<std::uint32_t>(request.mipLevels);
        desc.caps.caps |= SurfaceCap::MipMap | SurfaceCap::Complex;
    }
    if ((request.flags & TextureFlagStage1) != 0) {
        desc.textureStage = 1;
    } else if ((request.flags & TextureFlagStage2) != 0) {
        desc.textureStage = 2;
    }
    return desc;
}

// A channel of a pixel format as the fill sees it: only the bits of a 16-bit pixel count.
struct Channel {
    std::uint32_t shift = 0;
    std::uint32_t bits = 0;
};

// The shift is the lowest set bit and the width is the number of set bits, which describes a mask
// without gaps: 0x07E0 gives shift 5 and 6 bits.
Channel ChannelOf(std::uint32_t mask) {
    Channel channel;
    bool found = false;
    for (std::uint32_t bit = 0; bit < kTextureBits; ++bit) {
        if ((mask >> bit & 1) != 0) {
            if (!found) {
                channel.shift = bit;
                found = true;
            }
            ++channel.bits;
        }
    }
    return channel;
}

// Fits an 8-bit value to the channel and moves it into place. For 5 bits at shift 11, 200 becomes
// 25 and then 0xC800. Widening fills with zeros, so 255 in 10 bits is 1020. A channel without bits
// adds nothing, which is why an opaque format takes no alpha.
std::uint32_t Reduce(std::uint32_t value, const Channel& channel) {
    if (channel.bits == 0) {
        return 0;
    }
    const std::uint32_t reduced = channel.bits <= kPictureChannelBits ? value >> (kPictureChannelBits - channel.bits)
                                                                      : value << (channel.bits - kPictureChannelBits);
    return reduced << channel.shift;
}

struct Channels {
    Channel red;
    Channel green;
    Channel blue;
    Channel alpha;
};

// When several alpha flags are set, red alpha wins over the mask, and the mask over the colour
// key.
std::uint32_t ComposePixel(std::uint32_t source, std::uint32_t mask, std::int32_t flags, const Channels& c) {
    const std::uint32_t r = RedOf(source);
    const std::uint32_t g = GreenOf(source);
    const std::uint32_t b = BlueOf(source);
    if ((flags & TextureFlagRedAlpha) != 0) {
        return Reduce(kFullChannel, c.red) | Reduce(kFullChannel, c.green) | Reduce(kFullChannel, c.blue) |
               Reduce(r, c.alpha);
    }
    const std::uint32_t colour = Reduce(r, c.red) | Reduce(g, c.green) | Reduce(b, c.blue);
    if ((flags & TextureFlagMask) != 0) {
        return colour | Reduce(RedOf(mask), c.alpha);
    }
    // Tests the reduced colour, not the source: with 5-bit channels (7, 7, 7) becomes 0 and so is
    // transparent, while (8, 0, 0) stays visible.
    if ((flags & TextureFlagColorKey) != 0 && colour != 0) {
        return colour | 1u << c.alpha.shift;
    }
    return colour;
}

} // namespace

bool InitTextureManager() {
    if (manager.initialised) {
        return true;
    }
    platform::d3d::Device* device = LentDevice();
    // The flag stays unset here, so a later call tries again once a device is lent.
    if (device == nullptr) {
        return false;
    }
    DebugLog("Texture Remark: Initializing Texture manager.");
    device->EnumTextureFormats([](const PixelFormat& format) {
        OnEnumTextureFormat(format);
        return true;
    });
    manager.initialised = true;
    return true;
}

void ResetTextureManager() {
    // Clears the formats together with the flag, so none from the old device outlives it.
    manager = TextureManager();
}

// Reaches DirectDraw through the device's current render target, so creation fails when no target
// is set. The target's reference is needed only for that query and is dropped before the new
// surface is made.
Ref<Surface> CreateTextureSurface(const TextureSurfaceRequest& request) {
    Ref<Surface> target;
    platform::d3d::Device* device = LentDevice();
    if (device == nullptr || Failed(device->GetRenderTarget(target)) || !target) {
        DebugLog("Texture Error: Failed to get render target during load.");
        return nullptr;
    }
    Ref<platform::ddraw::DirectDraw> directDraw;
    const bool haveDirectDraw = Succeeded(target->GetDDInterface(directDraw)) && directDraw;
    target.Reset();
    if (!haveDirectDraw) {
        DebugLog("Texture Error: Failed to get target surface during load.");
        return nullptr;
    }
    Ref<Surface> surface;
    if (Failed(directDraw->CreateSurface(DescribeSurface(request), surface)) || !surface) {
        DebugLog("Texture Error: Failed to create surface during load.");
        return nullptr;
    }
    return surface;
}

bool FillTextureSurface(Surface& surface, std::int32_t flags, const TextureRect& source) {
    SurfaceDesc desc;
    if (Failed(surface.GetSurfaceDesc(desc)) ||
        (desc.pixelFormat.bitCount != kTextureBits && desc.pixelFormat.bitCount != kWideBits)) {
        return false;
    }
    const Channels channels{ChannelOf(desc.pixelFormat.redMask), ChannelOf(desc.pixelFormat.greenMask),
                            ChannelOf(desc.pixelFormat.blueMask), ChannelOf(desc.pixelFormat.alphaMask)};
    const auto width = static_cast<std::int32_t>(desc.width);
    const auto height = static_cast<std::int32_t>(desc.height);
    // An open edge takes the surface's size whatever x0 is: with x0 of 10 and a width of 64,
    // columns 10 to 73 of the picture are asked for. With x0 of 16 and x1 of 48, 32 columns are
    // copied and the rest are black.
    const std::int32_t copyWidth = source.x1 == kToSurfaceEdge ? width : source.x1 - source.x0;
    const std::int32_t copyHeight = source.y1 == kToSurfaceEdge ? height : source.y1 - source.y0;

    SurfaceDesc locked;
    // From here on the surface must reach Unlock, so a new early return inside the loops would
    // leave it locked.
    if (Failed(surface.Lock(nullptr, locked, platform::ddraw::LockFlag::Wait))) {
        DebugLog("Texture Error: Failed to lock surface for write.");
        return false;
    }
    const HeldPicture& image = ImageBuffer();
    const HeldPicture& mask = MaskBuffer();
    const bool wide = desc.pixelFormat.bitCount == kWideBits;
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows are stepped by the pitch in bytes, which can be larger than the width times the
        // pixel size.
        auto* row = static_cast<std::uint8_t*>(locked.surface) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (std::int32_t x = 0; x < width; ++x) {
            const bool copied = x < copyWidth && y < copyHeight;
            const std::uint32_t pixel = copied ? image.At(source.x0 + x, source.y0 + y) : kBlack;
            // Read for every copied pixel, but ComposePixel uses it only under flag 0x4, so a mask
            // left from another picture does no harm.
            const std::uint32_t maskPixel = copied ? mask.At(source.x0 + x, source.y0 + y) : kBlack;
            // Black filler goes through the same composition: under red alpha it becomes white
            // with zero alpha, and under the colour key it is transparent.
            const std::uint32_t value = ComposePixel(pixel, maskPixel, flags, channels);
            if (wide) {
                reinterpret_cast<std::uint32_t*>(row)[x] = value;
            } else {
                reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(value);
            }
        }
    }
    surface.Unlock(nullptr);
    return true;
}

} // namespace QN_Util
