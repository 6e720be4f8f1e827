/*
 * Moves pixels between rasters and images through the device and carries the gamma mark along with
 * them. Rasters made from files pass through an image that lives only during the call, and single
 * pixels are read through a temporary view and image.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/raster/Raster.h"

namespace engine {
namespace {

// A normal raster in the device's default format, filled from the image, which is destroyed.
Raster* RasterFromReadImage(Image* image) {
    // A failed file read arrives here as null, so both file functions can pass their result on
    // untested.
    if (image == nullptr) {
        return nullptr;
    }
    Raster* raster = RasterCreate(image->width, image->height, 0, RasterTypeNormal);
    if (raster != nullptr) {
        RasterSetFromImage(raster, image);
    }
    ImageDestroy(image);
    return raster;
}

} // namespace

Image* ImageSetFromRaster(Image* image, Raster* raster) {
    if (EngineStandardFunction(SlotImageFromRaster, image, raster, 0) == 0) {
        return nullptr;
    }
    // The mark is only ever added: a raster without it leaves the image's flag as it was.
    if ((raster->privateFlags & RasterGammaCorrected) != 0) {
        image->flags |= ImageGammaCorrected;
    }
    return image;
}

Raster* RasterSetFromImage(Raster* raster, Image* image) {
    if (EngineStandardFunction(SlotRasterFromImage, raster, image, 0) == 0) {
        return nullptr;
    }
    if ((image->flags & ImageGammaCorrected) != 0) {
        raster->privateFlags |= RasterGammaCorrected;
    }
    return raster;
}

Raster* RasterCreateFromImageFile(const char* name, const char* maskName) {
    return RasterFromReadImage(ImageReadMaskedImage(name, maskName));
}

Raster* RasterCreateFromImageFileNoMask(const char* name) {
    return RasterFromReadImage(ImageRead(name));
}

Rgba* RasterReadPixel(Rgba* color, Raster* raster, std::int32_t x, std::int32_t y) {
    // Size 0 gives a raster without a surface, the kind that RasterSubRaster accepts as a view.
    Raster* pixel = RasterCreate(0, 0, 0, RasterTypeNormal);
    if (pixel == nullptr) {
        return nullptr;
    }
    const EngineRect rect{x, y, 1, 1};
    // A position outside the raster leaves nothing after the cut, so no image is made and the
    // result is null.
    Image* image = RasterSubRaster(pixel, raster, &rect) != nullptr ? ImageCreate(1, 1, 32) : nullptr;
    bool read = false;
    if (image != nullptr) {
        // The image borrows the caller's colour as its pixel memory: one 32-bit pixel, hence a
        // stride of 4 bytes.
        image->pixels = reinterpret_cast<std::uint8_t*>(color);
        image->stride = 4;
        read = ImageSetFromRaster(image, pixel) != nullptr;
        ImageDestroy(image);
    }
    RasterDestroy(pixel);
    return read ? color : nullptr;
}

} // namespace engine
