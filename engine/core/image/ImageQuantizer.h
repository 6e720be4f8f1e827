#pragma once

#include "engine/core/image/Image.h"

#include <cstdint>

namespace engine {

struct FreeList;
struct QuantizerNode;

constexpr std::int32_t kQuantizerMaxColors = 256;

// A box of colour cells: lower <= cell < upper on each of red, green, blue and alpha.
struct QuantizerBox {
    std::uint8_t lower[4];
    std::uint8_t upper[4];
};

// Collects the colours of images in a 16-way tree of 5-bit cells over red, green, blue and alpha, and builds a
// palette by splitting the colour space where the variance falls most.
struct Quantizer {
    QuantizerBox* boxes; // kQuantizerMaxColors
    float* variances;    // kQuantizerMaxColors
    QuantizerNode* root;
    FreeList* nodes;
    std::int32_t leafCount; // occupied cells
};

// 1, or 0 when memory runs out.
std::int32_t QuantizerInit(Quantizer* quantizer);
void QuantizerFree(Quantizer* quantizer);
// The colours of a 32-bit image, or of the palette entries a 4- or 8-bit image's pixels use. 0 when memory runs
// out.
std::int32_t QuantizerAddImage(Quantizer* quantizer, const Image* image, float weight);
// Fills `count` (at most 256) RGBA entries; the answer is how many are used: the smaller of `count` and the
// number of cells the images occupy.
std::int32_t QuantizerMakePalette(std::uint8_t* palette, std::int32_t count, Quantizer* quantizer);
// One palette index per pixel of the source, whose colours were added, rows `stride` bytes apart.
void QuantizerMapImage(std::uint8_t* pixels, std::int32_t stride, const Image* source, const Quantizer* quantizer);

// The image becomes one of the depth (4 or 8) with a palette of its own colours. 1, or 0 with the image unchanged.
std::int32_t ImagePalettize(Image** image, std::int32_t depth);
// Gives images (the mip levels of one texture) one palette of 1 << depth entries in `palette`: left alone when they
// share it already, else each replaced by an image of the depth whose palette is `palette`; the old ones are
// destroyed but `keep`. 1, or 0 when an image cannot be made.
std::int32_t ImageListPalettize(std::uint8_t* palette, const Image* keep, Image** images, std::int32_t count,
                                std::int32_t depth);

} // namespace engine
