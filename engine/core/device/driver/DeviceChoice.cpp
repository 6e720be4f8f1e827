/*
 * Picks a 3D device for one display adapter in a single pass over the devices it lists. Each
 * device with perspective textures is weighed against the current choice, and taking one also
 * picks its z-buffer format at once. The running choice lives in a local record, and the adapter's
 * entry is written only after the whole choice has succeeded.
 */
#include "engine/core/device/driver/DeviceChoice.h"

#include "engine/core/device/formats/RasterFormatCode.h"

namespace engine {
namespace {

using namespace platform::d3d;
using platform::ddraw::PixelFormat;
using platform::ddraw::Ref;

constexpr std::uint32_t kMinimumZDepth = 16;

struct Choice {
    DeviceDesc desc;
    bool taken = false;
    bool noZBuffer = false;
    bool hasZFormat = false;
    PixelFormat zFormat;
};

bool Has(std::uint32_t caps, std::uint32_t bit) {
    return (caps & bit) != 0;
}

bool Replaces(const Choice& current, const DeviceDesc& candidate) {
    if (!current.taken) {
        return true;
    }
    const std::uint32_t now = current.desc.devCaps;
    const std::uint32_t next = candidate.devCaps;
    // Each ability is checked by itself, and a tie goes to the newcomer. A device with hardware
    // transform but no hardware rasterisation cannot replace one that has only the latter.
    return !(Has(now, DeviceCap::HwRasterization) && !Has(next, DeviceCap::HwRasterization)) &&
           !(Has(now, DeviceCap::HwTransformAndLight) && !Has(next, DeviceCap::HwTransformAndLight));
}

// Below 16 bits the first format listed stays until one of 16 or more comes; from there the smallest wins.
bool BetterZFormat(const Choice& choice, const PixelFormat& format) {
    if (!choice.hasZFormat) {
        return true;
    }
    const std::uint32_t taken = PixelFormatDepth(choice.zFormat);
    const std::uint32_t offered = PixelFormatDepth(format);
    // Offered 24, 32 and 16 bits in that order, the choice goes 24, stays 24, then 16.
    return taken < kMinimumZDepth ? offered >= kMinimumZDepth : offered >= kMinimumZDepth && offered < taken;
}

void Take(const Direct3D& direct3D, const DeviceDesc& desc, Choice& choice) {
    // Clears the z-buffer format of the device being replaced, which the new one may not support.
    choice = {};
    choice.desc = desc;
    choice.taken = true;
    choice.noZBuffer = Has(desc.triangleCaps.rasterCaps, RasterCap::ZBufferLessHsr);
    if (choice.noZBuffer) {
        return;
    }
    direct3D.EnumZBufferFormats(desc.deviceId, [&](const PixelFormat& format) {
        if (BetterZFormat(choice, format)) {
            choice.zFormat = format;
            choice.hasZFormat = true;
        }
        // True keeps the enumeration going, as a better format may still follow.
        return true;
    });
}

} // namespace

bool ChooseDevice(platform::ddraw::DirectDraw& directDraw, DisplayDriverEntry& entry) {
    Ref<Direct3D> direct3D;
    if (Failed(Direct3D::Create(&directDraw, direct3D))) {
        return false;
    }
    Choice choice;
    direct3D->EnumDevices([&](const std::string&, const std::string&, const DeviceDesc& desc) {
        if (Has(desc.triangleCaps.textureCaps, TextureCap::Perspective) && Replaces(choice, desc)) {
            Take(*direct3D, desc, choice);
        }
        return true;
    });
    if (!choice.taken || !(choice.noZBuffer || choice.hasZFormat)) {
        return false;
    }
    entry.noZBuffer = choice.noZBuffer;
    entry.hardwareTransform = Has(choice.desc.devCaps, DeviceCap::HwTransformAndLight);
    entry.deviceDesc = choice.desc;
    entry.zBufferFormat = choice.zFormat;
    return true;
}

} // namespace engine
