#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Png.h"
#include "engine/world/toolkits/PngCallbacks.h"
#include "platform/fs/FileSystem.h"

#include <csetjmp>
#include <string>

namespace engine {
namespace {

constexpr std::int32_t kRgbaBytes = 4;
// The file is written under its name with this appended, then renamed over the name.
constexpr char kTemporarySuffix[] = ".part";

// What one write has made so far. Plain data only, for the same reason as the reader's.
struct PngWriteJob {
    Stream* stream;
    const Image* image;
    png_structp png;
    png_infop info;
    png_colorp colours;
    png_bytep alphas;
    png_bytepp rows;
};

bool WritableDepth(std::int32_t depth) {
    return depth == 4 || depth == 8 || depth == 32;
}

// Every palette entry goes out, with an alpha for each even when it is opaque.
void WritePalette(PngWriteJob* job) {
    const Image* image = job->image;
    const std::int32_t entries = ImagePaletteEntries(image->depth);
    job->colours = static_cast<png_colorp>(EngineMalloc(sizeof(png_color) * std::size_t(entries)));
    job->alphas = static_cast<png_bytep>(EngineMalloc(std::size_t(entries)));
    if (job->colours == nullptr || job->alphas == nullptr) {
        png_error(job->png, "no memory for the palette");
    }
    for (std::int32_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = image->palette + std::ptrdiff_t{i} * kRgbaBytes;
        job->colours[i] = {entry[0], entry[1], entry[2]};
        job->alphas[i] = entry[3];
    }
    png_set_PLTE(job->png, job->info, job->colours, entries);
    png_set_tRNS(job->png, job->info, job->alphas, entries, nullptr);
}

// Every libpng call of the write, behind one setjmp, with no C++ object alive across it. False after a libpng error,
// with what was made left in the job.
bool Encode(PngWriteJob* job) {
    job->png = png_create_write_struct_2(kPngLibraryVersion, nullptr, nullptr, nullptr, nullptr, PngMalloc, PngFree);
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
    const Image* image = job->image;
    png_set_write_fn(png, job->stream, PngWriteData, PngFlushData);
    const bool rgba = image->depth == 32;
    png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), rgba ? 8 : image->depth,
                 rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!rgba) {
        WritePalette(job);
    }
    png_write_info(png, info);
    png_set_packing(png); // one index per byte becomes two 4-bit samples
    job->rows = static_cast<png_bytepp>(EngineMalloc(sizeof(png_bytep) * std::size_t(image->height)));
    if (job->rows == nullptr) {
        png_error(png, "no memory for the row table");
    }
    for (std::int32_t y = 0; y < image->height; ++y) {
        job->rows[y] = image->pixels + std::ptrdiff_t{y} * image->stride;
    }
    png_write_image(png, job->rows);
    png_write_end(png, info);
    return true;
}

bool WriteFile(const Image* image, const char* path) {
    PngWriteJob job{};
    job.image = image;
    job.stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, path);
    if (job.stream == nullptr) {
        return false;
    }
    bool written = Encode(&job);
    if (job.png != nullptr) {
        png_destroy_write_struct(&job.png, job.info != nullptr ? &job.info : nullptr);
    }
    EngineFree(job.colours);
    EngineFree(job.alphas);
    EngineFree(job.rows);
    written = StreamClose(job.stream, nullptr) != 0 && written;
    return written;
}

} // namespace

Image* ImageWritePng(Image* image, const char* path) {
    if (image == nullptr || path == nullptr || !WritableDepth(image->depth) || image->pixels == nullptr) {
        return nullptr;
    }
    const std::string temporary = std::string(path) + kTemporarySuffix;
    if (!WriteFile(image, temporary.c_str()) || !platform::fs::RenameFile(temporary, path)) {
        platform::fs::RemoveFile(temporary);
        return nullptr;
    }
    return image;
}

} // namespace engine
