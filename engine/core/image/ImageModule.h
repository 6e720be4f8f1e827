#pragma once

#include "engine/core/image/ImageFile.h"

#include <cstdint>

namespace engine {

struct FreeList;

constexpr std::int32_t kImageExtensionSize = 20;

// One registered file extension, kept with its dot in both cases.
struct ImageFileFormat {
    char lowerExtension[kImageExtensionSize];
    char upperExtension[kImageExtensionSize];
    ImageFileReader reader;
    ImageFileWriter writer;
    ImageFileFormat* next;
};

// The image module's state, in its block of the engine instance.
struct ImageModule {
    FreeList* images;
    FreeList* fileFormats;
    ImageFileFormat* formats; // newest first
    char* path;
    std::int32_t pathCapacity;
    char* scratch; // where candidate file names are built
    std::int32_t scratchCapacity;
    float gamma;
    std::uint8_t gammaTable[256];
    std::uint8_t inverseGammaTable[256];
};

// Null while the engine is not started.
ImageModule* ImageModuleState();

// The parts of the module's start and stop that each side owns; false when memory runs out.
bool ImagePathStart(ImageModule* module);
void ImagePathStop(ImageModule* module);
void ImageFormatsRelease(ImageModule* module);
void ImageGammaStart(ImageModule* module);

} // namespace engine
