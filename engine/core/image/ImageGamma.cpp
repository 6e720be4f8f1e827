/*
 * Corrects red, green and blue through lookup tables and passes alpha on as it is. ImageGammaStart
 * and ImageSetGamma store the gamma and rebuild the forward and inverse tables together, so the
 * two match the stored value. The correction functions then only index those tables, which live in
 * the module state and need a started module.
 */
#include "engine/core/base/EngineError.h"
#include "engine/core/image/Image.h"
#include "engine/core/image/ImageModule.h"

#include <cmath>

namespace engine {
namespace {

// A gamma of 0 or below (or not a number) must not take values out of a byte.
std::uint8_t TableEntry(double x, double exponent) {
    const double value = 255.0 * std::pow(x, exponent) + 0.5;
    // Limits are tested before the cast, since converting a double outside the byte's range is
    // undefined. Not-a-number fails both comparisons and gives 0.
    if (value >= 255.0) {
        return 255;
    }
    return value >= 0.0 ? static_cast<std::uint8_t>(value) : 0;
}

void BuildTables(ImageModule* module) {
    constexpr float kStep = 1.0f / 255.0f;
    // Black is set by hand because a zero or negative exponent would turn 0 into 1 or infinity,
    // and so into 255.
    module->gammaTable[0] = 0;
    module->inverseGammaTable[0] = 0;
    for (int i = 1; i < 256; ++i) {
        const double x = double{static_cast<float>(i) * kStep};
        // With gamma 2, entry 64 is 255 * sqrt(64 / 255) + 0.5 = 128.2, stored as 128; the inverse
        // table squares instead and stores 16.
        module->gammaTable[i] = TableEntry(x, 1.0 / module->gamma);
        module->inverseGammaTable[i] = TableEntry(x, double{module->gamma});
    }
}

// Each byte is read before its place is written, so out and in may be the same block.
void CorrectEntries(std::uint8_t* out, const std::uint8_t* in, std::size_t count, const std::uint8_t* table) {
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            out[i * 4 + channel] = table[in[i * 4 + channel]];
        }
        out[i * 4 + 3] = in[i * 4 + 3];
    }
}

} // namespace

void ImageGammaStart(ImageModule* module) {
    module->gamma = 1.0f;
    BuildTables(module);
}

// Affects later corrections only; images already corrected keep their bytes.
std::int32_t ImageSetGamma(float gamma) {
    ImageModule* module = ImageModuleState();
    module->gamma = gamma;
    BuildTables(module);
    return 1;
}

float ImageGetGamma() {
    return ImageModuleState()->gamma;
}

// Does not test ImageGammaCorrected, so a second call corrects again: with gamma 2, 64 becomes 128
// and then 181. A palettised image changes in its palette alone.
Image* ImageGammaCorrect(Image* image) {
    const std::uint8_t* table = ImageModuleState()->gammaTable;
    if (image->depth == 4 || image->depth == 8) {
        if (image->palette == nullptr) {
            RaiseCoreError(ErrorMissingArgument);
            return nullptr;
        }
        CorrectEntries(image->palette, image->palette, std::size_t(ImagePaletteEntries(image->depth)), table);
    } else if (image->depth == 32) {
        if (image->pixels == nullptr) {
            RaiseCoreError(ErrorMissingArgument);
            return nullptr;
        }
        for (std::int32_t y = 0; y < image->height; ++y) {
            std::uint8_t* row = image->pixels + std::size_t(y) * image->stride;
            CorrectEntries(row, row, std::size_t(image->width), table);
        }
    } else {
        RaiseCoreError(ErrorInvalidFormat);
        return nullptr;
    }
    image->flags |= ImageGammaCorrected;
    return image;
}

Rgba ImageGammaCorrectColor(Rgba color) {
    const std::uint8_t* table = ImageModuleState()->gammaTable;
    return {table[color.red], table[color.green], table[color.blue], color.alpha};
}

// Source and destination may be the same array; a count of 0 or less does nothing.
void ImageGammaCorrectPixels(Rgba* destination, const Rgba* source, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        destination[i] = ImageGammaCorrectColor(source[i]);
    }
}

// Uses the table built from the current gamma, so it undoes a correction, up to rounding, only if
// the gamma has not changed since.
void ImageReverseGammaCorrectPixels(Rgba* destination, const Rgba* source, std::int32_t count) {
    const std::uint8_t* table = ImageModuleState()->inverseGammaTable;
    for (std::int32_t i = 0; i < count; ++i) {
        destination[i] = {table[source[i].red], table[source[i].green], table[source[i].blue], source[i].alpha};
    }
}

} // namespace engine
