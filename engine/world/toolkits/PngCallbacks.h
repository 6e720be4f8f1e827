#pragma once

#include <png.h>

namespace engine {

// libpng's memory and I/O go through the engine: its allocator, and the engine stream held as libpng's I/O pointer.
// A missing stream, a short read and a failed write raise libpng errors.

// The version both directions hand to libpng's create functions.
inline constexpr char kPngLibraryVersion[] = PNG_LIBPNG_VER_STRING;

png_voidp PngMalloc(png_structp png, png_alloc_size_t size);
void PngFree(png_structp png, png_voidp block);
void PngReadData(png_structp png, png_bytep buffer, png_size_t length);
void PngWriteData(png_structp png, png_bytep buffer, png_size_t length);
void PngFlushData(png_structp png);

} // namespace engine
