/*
 * Creates, resizes and frees image records and their pixel blocks, and starts and stops the module
 * state they depend on. ImageModuleAttach registers ModuleStart and ModuleStop with the engine and
 * keeps the offset through which ImageModuleState finds that state, so attaching and starting come
 * before ImageCreate. A record comes from the module's free list and has no pixels until
 * ImageAllocatePixels or a caller supplies them. Owned rows and palette share one allocation, so a
 * single free releases both, and ImageOwnsPixels tells whether the image has to do it.
 */
#include "engine/core/image/Image.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/image/ImageModule.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kImagesPerBlock = 20;
constexpr std::int32_t kFileFormatsPerBlock = 3;

// Kept outside ImageModule, so ModuleStop leaves the plugin registrations alone.
PluginRegistry imageRegistry = MakePluginRegistry(sizeof(Image));
std::int32_t moduleOffset = -1;

// Nulling the pointers makes ImageModuleState report a stopped or half-started module as absent,
// and the null test lets a start that got only one list clean up.
void DestroyFreeLists(ImageModule* module) {
    for (FreeList** list : {&module->images, &module->fileFormats}) {
        if (*list != nullptr) {
            FreeListDestroy(*list);
            *list = nullptr;
        }
    }
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<ImageModule*>(static_cast<std::byte*>(instance) + offset);
    *module = {};
    // The slot size is read once, here, so it is whatever the registry reports at start.
    module->images = FreeListCreate(imageRegistry.objectSize, kImagesPerBlock, alignof(Image));
    module->fileFormats = FreeListCreate(sizeof(ImageFileFormat), kFileFormatsPerBlock, alignof(ImageFileFormat));
    if (module->images == nullptr || module->fileFormats == nullptr || !ImagePathStart(module)) {
        DestroyFreeLists(module);
        return nullptr;
    }
    ImageGammaStart(module);
    return instance;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<ImageModule*>(static_cast<std::byte*>(instance) + offset);
    ImagePathStop(module);
    // The format records belong to the fileFormats list, so they go back to it before
    // DestroyFreeLists destroys it.
    ImageFormatsRelease(module);
    DestroyFreeLists(module);
    return instance;
}

// Bytes of the block that holds the rows and the palette; -1 past kImageMaxBytes.
std::int64_t PixelBlockSize(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t* stride) {
    *stride = ImageStrideFor(width, depth);
    if (*stride < 0 || height < 0) {
        return -1;
    }
    // Widened before multiplying: a stride of at most 2^26 times a 32-bit height fits in 64 bits.
    // A 5 x 3 image of depth 8 has a stride of 8 and needs 8 * 3 + 256 * 4 = 1048 bytes.
    const std::int64_t bytes = std::int64_t{*stride} * height + std::int64_t{ImagePaletteEntries(depth)} * 4;
    return bytes <= kImageMaxBytes ? bytes : -1;
}

// A block for the image's pixels at `width` x `height`; null with ErrorOutOfMemory when it cannot be had.
std::uint8_t* AllocateBlock(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t* stride) {
    const std::int64_t bytes = PixelBlockSize(width, height, depth, stride);
    if (bytes < 0) {
        RaiseCoreError(ErrorOutOfMemory, bytes);
        return nullptr;
    }
    return static_cast<std::uint8_t*>(EngineMalloc(static_cast<std::size_t>(bytes)));
}

} // namespace

ImageModule* ImageModuleState() {
    auto* module = static_cast<ImageModule*>(EnginePluginData(moduleOffset));
    return module != nullptr && module->images != nullptr ? module : nullptr;
}

bool ImageIsValidSize(std::int32_t width, std::int32_t height, std::int32_t depth) {
    const bool knownDepth = depth == 4 || depth == 8 || depth == 32;
    return knownDepth && width >= 1 && width <= kImageMaxSide && height >= 1 && height <= kImageMaxSide;
}

std::int32_t ImageStrideFor(std::int32_t width, std::int32_t depth) {
    if (width < 0 || depth < 0) {
        return -1;
    }
    // Depth is rounded up to whole bytes, so depth 4 takes a byte per pixel, and the row is then
    // rounded up to a multiple of 4. Five pixels of depth 8 give (5 + 3) & ~3 = 8; five of depth
    // 32 give 23 & ~3 = 20.
    const std::int64_t stride = (std::int64_t{(depth + 7) / 8} * width + 3) & ~std::int64_t{3};
    return stride <= kImageMaxBytes ? static_cast<std::int32_t>(stride) : -1;
}

std::int32_t ImagePaletteEntries(std::int32_t depth) {
    return depth == 4 || depth == 8 ? 1 << depth : 0;
}

// Does not check the sizes. The record is filled before the plugin constructors run, so they see
// its dimensions and null pixels.
Image* ImageCreate(std::int32_t width, std::int32_t height, std::int32_t depth) {
    ImageModule* module = ImageModuleState();
    if (module == nullptr) {
        return nullptr;
    }
    auto* image = static_cast<Image*>(engineInstance->freeListAlloc(module->images));
    if (image == nullptr) {
        return nullptr;
    }
    *image = {0, width, height, depth, 0, nullptr, nullptr};
    if (PluginRegistryInitObject(&imageRegistry, image) == nullptr) {
        engineInstance->freeListFree(module->images, image);
        return nullptr;
    }
    return image;
}

// Owned pixels go first, so plugin destructors then see null pixel pointers. The module must still
// be running, because the record returns to its free list.
std::int32_t ImageDestroy(Image* image) {
    if ((image->flags & ImageOwnsPixels) != 0) {
        ImageFreePixels(image);
    }
    PluginRegistryDeinitObject(&imageRegistry, image);
    engineInstance->freeListFree(ImageModuleState()->images, image);
    return 1;
}

Image* ImageAllocatePixels(Image* image) {
    std::int32_t stride = 0;
    std::uint8_t* block = AllocateBlock(image->width, image->height, image->depth, &stride);
    // Stored even when the allocation failed, as -1 if the row alone was too long, so the old
    // stride is lost either way.
    image->stride = stride;
    if (block == nullptr) {
        return nullptr;
    }
    image->pixels = block;
    // The palette starts right after the last row: at byte 24 for a 5 x 3 image of depth 8.
    image->palette = ImagePaletteEntries(image->depth) != 0 ? block + std::size_t(stride) * image->height : nullptr;
    image->flags |= ImageOwnsPixels;
    return image;
}

// Frees without testing ImageOwnsPixels, so the caller must know that the image owns its block, as
// ImageDestroy checks. Sizes and stride keep their values.
Image* ImageFreePixels(Image* image) {
    EngineFree(image->pixels);
    image->flags &= ~std::uint32_t{ImageOwnsPixels};
    image->pixels = nullptr;
    image->palette = nullptr;
    return image;
}

Image* ImageResize(Image* image, std::int32_t width, std::int32_t height) {
    if ((image->flags & ImageOwnsPixels) != 0) {
        std::int32_t stride = 0;
        // The old block stays in place until the new one is filled, so a failure here leaves the
        // image unchanged.
        std::uint8_t* block = AllocateBlock(width, height, image->depth, &stride);
        if (block == nullptr) {
            return nullptr;
        }
        std::uint8_t* palette = ImagePaletteEntries(image->depth) != 0 ? block + std::size_t(stride) * height : nullptr;
        if (palette != nullptr) {
            std::memcpy(palette, image->palette, std::size_t(ImagePaletteEntries(image->depth)) * 4);
        }
        // Only the overlap is copied, row by row because the strides can differ. Going from 5 x 3
        // to 3 x 4 at depth 8 copies 3 bytes of 3 rows, from a stride of 8 to one of 4; the fourth
        // row is not written.
        const std::size_t rowBytes = std::size_t((image->depth + 7) / 8) * std::min(image->width, width);
        for (std::int32_t y = 0; y < std::min(image->height, height); ++y) {
            std::memcpy(block + std::size_t(y) * stride, image->pixels + std::size_t(y) * image->stride, rowBytes);
        }
        EngineFree(image->pixels);
        image->pixels = block;
        image->palette = palette;
        image->stride = stride;
    }
    // For an image that does not own its pixels these two fields are the whole change; stride and
    // pointers stay.
    image->width = width;
    image->height = height;
    return image;
}

std::int32_t ImageRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                 PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&imageRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t ImageGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&imageRegistry, pluginId);
}

std::int32_t ImageValidatePlugins() {
    return 1;
}

bool ImageModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(ImageModule), CoreModuleImages, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
