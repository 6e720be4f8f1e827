/*
 * Keeps two decoded pictures in buffers that live as long as the program, each tagged with the
 * path it came from. LoadHeldPicture compares that tag to skip a repeated read, and At reads
 * single pixels with bounds checks.
 */
#include "util/2d/HeldPicture.h"

#include "util/2d/Bmp24.h"

namespace QN_Util {
namespace {

HeldPicture EmptyBuffer() {
    HeldPicture held;
    held.pixels.resize(static_cast<std::size_t>(kMaxPictureWidth) * kMaxPictureHeight);
    return held;
}

// The pixels stay allocated; with width and height at 0, At returns 0 for every position.
void Forget(HeldPicture& held) {
    held.path = String();
    held.width = 0;
    held.height = 0;
}

} // namespace

std::uint32_t HeldPicture::At(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

HeldPicture& ImageBuffer() {
    static HeldPicture image = EmptyBuffer();
    return image;
}

HeldPicture& MaskBuffer() {
    static HeldPicture mask = EmptyBuffer();
    return mask;
}

bool LoadHeldPicture(HeldPicture& held, const String& path) {
    if (!held.path.IsEmpty() && path == held.path) {
        return true;
    }
    // The old tag goes before the read starts overwriting the pixels, so a failure cannot leave it
    // describing them.
    Forget(held);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!ReadBmp24(path, held.pixels, width, height)) {
        return false;
    }
    held.path = path;
    held.width = width;
    held.height = height;
    return true;
}

void ForgetHeldPictures() {
    Forget(ImageBuffer());
    Forget(MaskBuffer());
}

} // namespace QN_Util
