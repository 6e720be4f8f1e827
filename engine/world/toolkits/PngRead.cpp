#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Png.h"
#include "engine/world/toolkits/PngCallbacks.h"

#include <csetjmp>

namespace engine {
namespace {

constexpr std::int32_t kRgbaBytes = 4;
constexpr png_uint_32 kOpaqueFiller = 0xFF;

// What one read has made so far. Plain data only: libpng leaves the decoding through longjmp, and whatever the jump
// skips must be released by hand afterwards.
struct PngReadJob {
    Stream* stream;
    png_structp png;
    png_infop info;
    Image* image;
    png_bytepp rows;
};

// The image depth a colour type reads into, after asking libpng for the transformations that give it.
std::int32_t RequestTransformations(png_structp png, int colourType, int bitDepth) {
    switch (colourType) {
        case PNG_COLOR_TYPE_PALETTE:
            if (bitDepth < 8) {
                png_set_packing(png); // one index per byte
                return 4;
            }
            return 8;
        case PNG_COLOR_TYPE_GRAY:
            if (bitDepth < 8) {
                png_set_expand_gray_1_2_4_to_8(png);
            }
            return 8;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            png_set_gray_to_rgb(png);
            return 32;
        case PNG_COLOR_TYPE_RGB:
            png_set_filler(png, kOpaqueFiller, PNG_FILLER_AFTER);
            return 32;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 32;
        default:
            png_error(png, "unknown colour type");
    }
}

// A grey ramp, then the file's own colours and alphas over the entries it gives.
void ReadPalette(png_structp png, png_infop info, Image* image) {
    const std::int32_t entries = ImagePaletteEntries(image->depth);
    std::uint8_t* palette = image->palette;
    for (std::int32_t i = 0; i < entries; ++i) {
        std::uint8_t* entry = palette + std::ptrdiff_t{i} * kRgbaBytes;
        entry[0] = entry[1] = entry[2] = std::uint8_t(i);
        entry[3] = 255;
    }
    png_colorp colours = nullptr;
    int colourCount = 0;
    if (png_get_PLTE(png, info, &colours, &colourCount) != 0) {
        for (int i = 0; i < colourCount && i < entries; ++i) {
            std::uint8_t* entry = palette + std::ptrdiff_t{i} * kRgbaBytes;
            entry[0] = colours[i].red;
            entry[1] = colours[i].green;
            entry[2] = colours[i].blue;
        }
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0) {
        for (int i = 0; i < alphaCount && i < entries; ++i) {
            palette[std::ptrdiff_t{i} * kRgbaBytes + 3] = alphas[i];
        }
    }
}

// Every libpng call of the read, behind one setjmp; no C++ object lives in this frame or is left in the callbacks
// when libpng jumps back here. False after a libpng error, with what was made left in the job.
bool Decode(PngReadJob* job) {
    job->png = png_create_read_struct_2(kPngLibraryVersion, nullptr, nullptr, nullptr, nullptr, PngMalloc, PngFree);
    if (job->png == nullptr) {
        return false;
    }
    job->info = png_create_info_struct(job->png);
    if (job->info == nullptr) {
        return false;
    }
    if (setjmp(png_jmpbuf(job->png)) != 0) {
        return false;
    }
    png_structp png = job->png;
    png_infop info = job->info;
    png_set_read_fn(png, job->stream, PngReadData);
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    png_set_strip_16(png);
    const std::int32_t depth = RequestTransformations(png, colourType, bitDepth);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows libpng will write must fit the image's: one byte per index, four per colour.
    const png_size_t rowBytes = png_size_t(width) * (depth == 32 ? kRgbaBytes : 1);
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "unexpected row size");
    }
    job->image = ImageCreate(std::int32_t(width), std::int32_t(height), depth);
    if (job->image == nullptr || ImageAllocatePixels(job->image) == nullptr) {
        png_error(png, "no memory for the image");
    }
    Image* image = job->image;
    if (depth != 32) {
        ReadPalette(png, info, image);
    }
    job->rows = static_cast<png_bytepp>(EngineMalloc(sizeof(png_bytep) * height));
    if (job->rows == nullptr) {
        png_error(png, "no memory for the row table");
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        job->rows[y] = image->pixels + std::ptrdiff_t(y) * image->stride;
    }
    png_read_image(png, job->rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

Image* ImageReadPng(const char* path) {
    if (path == nullptr) {
        ErrorSet({kPngErrorPluginId, ErrorMissingArgument});
        return nullptr;
    }
    PngReadJob job{};
    job.stream = StreamOpen(StreamTypeFileName, StreamAccessRead, path);
    if (job.stream == nullptr) {
        return nullptr;
    }
    const bool decoded = Decode(&job);
    if (job.png != nullptr) {
        png_destroy_read_struct(&job.png, job.info != nullptr ? &job.info : nullptr, nullptr);
    }
    EngineFree(job.rows);
    StreamClose(job.stream, nullptr);
    if (!decoded && job.image != nullptr) {
        ImageDestroy(job.image);
        job.image = nullptr;
    }
    return job.image;
}

std::int32_t PngRegisterFileFormat() {
    return ImageRegisterFileFormat("png", ImageReadPng, nullptr);
}

} // namespace engine
