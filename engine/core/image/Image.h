#pragma once

#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

enum ImageFlags : std::uint32_t {
    ImageOwnsPixels = 0x1, // the pixel block was allocated for the image and is freed with it
    ImageGammaCorrected = 0x2,
};

// A device-independent picture in main memory: rows of pixels, top row first, and for depths 4 and 8 a
// palette of 1 << depth entries. Depth 32 stores red, green, blue, alpha bytes; depth 8 and depth 4 store one
// palette index per byte. Palette entries are red, green, blue, alpha bytes too. The plugins' blocks follow
// the record.
struct Image {
    std::uint32_t flags;
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
    std::int32_t stride; // bytes from one row to the next, a multiple of 4
    std::uint8_t* pixels;
    std::uint8_t* palette;
};

// One colour as images store it.
struct Rgba {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;

    bool operator==(const Rgba&) const = default;
};

// The largest side and pixel block an image may have: what files describe is checked against them, and no
// allocation beyond them is tried.
constexpr std::int32_t kImageMaxSide = 32768;
constexpr std::int64_t kImageMaxBytes = std::int64_t{1} << 26;

// True for a depth of 4, 8 or 32 and sides from 1 to kImageMaxSide.
bool ImageIsValidSize(std::int32_t width, std::int32_t height, std::int32_t depth);
// The stride of a row of `width` pixels of `depth` bits; -1 when it would pass kImageMaxBytes.
std::int32_t ImageStrideFor(std::int32_t width, std::int32_t depth);
// Palette entries of a depth: 16, 256, or 0 for depths without a palette.
std::int32_t ImagePaletteEntries(std::int32_t depth);

// Null when the image module is not started or a plugin constructor fails. No pixels are allocated.
Image* ImageCreate(std::int32_t width, std::int32_t height, std::int32_t depth);
// Frees the pixels only when the image owns them.
std::int32_t ImageDestroy(Image* image);
// Allocates the rows and the palette in one block that the image then owns; a block it owned before is not
// freed. Null with ErrorOutOfMemory when the memory cannot be had or the block would pass kImageMaxBytes.
Image* ImageAllocatePixels(Image* image);
Image* ImageFreePixels(Image* image);
// New sizes; an image that owns pixels keeps its palette and the top-left part of its rows.
Image* ImageResize(Image* image, std::int32_t width, std::int32_t height);

// Copies the source into the destination at the destination's size, converting 4-bit to 8-bit and 4- or
// 8-bit to 32-bit. Null with ErrorInvalidImageFormat for another pair of depths or a source smaller than the
// destination.
Image* ImageCopy(Image* destination, const Image* source);
// Alpha of each palette entry (depths 4 and 8) or pixel (depth 32) becomes its brightest channel.
Image* ImageMakeMask(Image* image);
// The image becomes 32-bit with the mask's alpha. Null with ErrorInvalidImageFormat, the image unchanged, for an
// image of another depth or a mask smaller than the image.
Image* ImageApplyMask(Image* image, const Image* mask);

std::int32_t ImageSetGamma(float gamma);
float ImageGetGamma();
// Red, green and blue through the gamma table; sets ImageGammaCorrected (again) on success.
Image* ImageGammaCorrect(Image* image);
Rgba ImageGammaCorrectColor(Rgba color);
void ImageGammaCorrectPixels(Rgba* destination, const Rgba* source, std::int32_t count);
void ImageReverseGammaCorrectPixels(Rgba* destination, const Rgba* source, std::int32_t count);

std::int32_t ImageRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                 PluginDestructor destructor, PluginCopy copy);
std::int32_t ImageGetPluginOffset(std::uint32_t pluginId);
std::int32_t ImageValidatePlugins();

bool ImageModuleAttach();

} // namespace engine
