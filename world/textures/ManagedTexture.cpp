/*
 * Gives access to a texture's surface and moves its pixels to and from a memory copy or a world
 * stream. Lock records the surface's address and byte pitch in lockDesc, and the other methods
 * step through the rows with those. CopyToSystem relies on a lock the caller already holds, while
 * CopyFromSystem and Write16 lock and unlock for themselves.
 */
#include "world/textures/ManagedTexture.h"

#include "world/file/WorldStreamFields.h"
#include "world/textures/SurfacePixels.h"

#include <cstring>

namespace {

constexpr std::int32_t kWideBytes = 4;
constexpr std::int32_t kNarrowBytes = 2;

} // namespace

// A missing surface or a failed format query counts as 2 bytes.
std::int32_t ManagedTexture::BytesPerPixel() const {
    platform::ddraw::PixelFormat format;
    return surface && platform::ddraw::Succeeded(surface->GetPixelFormat(format)) && format.bitCount == 32
               ? kWideBytes
               : kNarrowBytes;
}

std::uint8_t* ManagedTexture::Lock() {
    if (!surface || platform::ddraw::Failed(surface->Lock(nullptr, lockDesc, platform::ddraw::LockFlag::Wait))) {
        return nullptr;
    }
    // This pitch counts 16-bit pixels; lockDesc.pitch stays in bytes.
    pitch = lockDesc.pitch / kNarrowBytes;
    return static_cast<std::uint8_t*>(lockDesc.surface);
}

void ManagedTexture::Unlock() {
    if (surface) {
        surface->Unlock(nullptr);
    }
}

void ManagedTexture::CopyToSystem() {
    if (lockDesc.surface == nullptr) {
        return;
    }
    copy.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const auto* rows = static_cast<const std::uint8_t*>(lockDesc.surface);
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows go one at a time because the surface's pitch may be wider than its pixels: 100
        // pixels take 200 bytes even if the pitch is 256. The copy itself has no gaps.
        std::memcpy(copy.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    rows + static_cast<std::ptrdiff_t>(y) * lockDesc.pitch, static_cast<std::size_t>(width) * 2);
    }
    copyValid = true;
}

bool ManagedTexture::CopyFromSystem() {
    if (!copyValid) {
        return false;
    }
    std::uint8_t* rows = Lock();
    if (rows == nullptr) {
        return false;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * lockDesc.pitch,
                    copy.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * 2);
    }
    Unlock();
    return true;
}

// The layout must describe this surface, as it decides which bits are read as each channel. Pixels
// are converted before anything is written, so a failed lock leaves the stream untouched. A 4 x 2
// texture writes 8 + 16 = 24 bytes, as GetSerializedSize says.
bool ManagedTexture::Write16(WorldStream& stream) {
    const std::int32_t bytes = BytesPerPixel();
    const std::uint8_t* rows = Lock();
    if (rows == nullptr) {
        return false;
    }
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * lockDesc.pitch;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t texel = ReadSurfacePixel(row, x, bytes);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                ToRgb565(layout.red.Get(texel), layout.green.Get(texel), layout.blue.Get(texel));
        }
    }
    Unlock();
    WriteInt32(stream, width);
    WriteInt32(stream, height);
    for (const std::uint16_t pixel : pixels) {
        WriteUint16(stream, pixel);
    }
    return true;
}
