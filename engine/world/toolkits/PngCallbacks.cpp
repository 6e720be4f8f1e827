#include "engine/world/toolkits/PngCallbacks.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"

#include <limits>

namespace engine {
namespace {

// libpng's error handler longjmps out of these callbacks: nothing here may own a C++ object when it is raised.
Stream* StreamOf(png_structp png) {
    auto* stream = static_cast<Stream*>(png_get_io_ptr(png));
    if (stream == nullptr) {
        png_error(png, "no stream");
    }
    return stream;
}

bool FitsOneCall(png_size_t length) {
    return length <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace

png_voidp PngMalloc(png_structp, png_alloc_size_t size) {
    return EngineMalloc(size);
}

void PngFree(png_structp, png_voidp block) {
    EngineFree(block);
}

// An unfilled buffer would hand libpng stale bytes (or, read after read, loop without end): a short read is an error.
void PngReadData(png_structp png, png_bytep buffer, png_size_t length) {
    Stream* stream = StreamOf(png);
    if (!FitsOneCall(length) || StreamRead(stream, buffer, std::uint32_t(length)) != length) {
        png_error(png, "file ends early");
    }
}

void PngWriteData(png_structp png, png_bytep buffer, png_size_t length) {
    Stream* stream = StreamOf(png);
    if (!FitsOneCall(length) || StreamWrite(stream, buffer, std::uint32_t(length)) == nullptr) {
        png_error(png, "write failed");
    }
}

void PngFlushData(png_structp) {}

} // namespace engine
