/*
 * Creates, names, finds, reads and releases textures, and holds the settings for reading them and
 * making their mip levels. TextureRead looks in the dictionaries first; only when that fails does
 * it call the read callback and put the result in the current dictionary. Lifetime goes by
 * reference count: TextureCreate starts it at 1, a read that finds the texture adds 1, and
 * TextureDestroy takes 1 away until the last call releases texture and raster. TextureModuleAttach
 * registers ModuleStart and ModuleStop, which set up and take down the state these calls share.
 */
#include "engine/core/texture/Texture.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/texture/TextureLoad.h"
#include "engine/core/texture/TextureModule.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kTexturesPerBlock = 20;
constexpr std::size_t kNameCharacters = kTextureNameSize - 1;

PluginRegistry textureRegistry = MakePluginRegistry(sizeof(EngineTexture));
std::int32_t moduleOffset = -1;

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Stored names are cut, so a requested name is cut the same way before it is compared.
std::size_t CutLength(const char* name) {
    // strnlen stops just past the limit, so an overlong name is not scanned to its end.
    return strnlen(name, kNameCharacters + 1) > kNameCharacters ? kNameCharacters : std::strlen(name);
}

void CopyName(char* field, const char* name) {
    const std::size_t length = std::strlen(name);
    // An overlong name is reported but still stored, cut to kNameCharacters, and the setters
    // return the texture as they do for a name that fits.
    if (length >= kNameCharacters + 1) {
        RaiseCoreError(ErrorStringTooLong, name, kNameCharacters, kTextureNameSize);
    }
    const std::size_t kept = length > kNameCharacters ? kNameCharacters : length;
    std::memcpy(field, name, kept);
    field[kept] = '\0';
}

EngineTexture* FindInDictionaries(TextureModule* module, const char* name) {
    // A current dictionary is the only one searched, so a texture of that name elsewhere is not
    // found. Without one, all dictionaries are tried, the newest first.
    if (module->current != nullptr) {
        return TexDictionaryFindNamedTexture(module->current, name);
    }
    for (EngineLink* link = module->dictionaries.next; link != &module->dictionaries; link = link->next) {
        if (EngineTexture* found = TexDictionaryFindNamedTexture(TexDictionaryFromLink(link), name)) {
            return found;
        }
    }
    return nullptr;
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<TextureModule*>(static_cast<std::byte*>(instance) + offset);
    *module = {};
    module->textures = FreeListCreate(textureRegistry.objectSize, kTexturesPerBlock, alignof(EngineTexture));
    if (module->textures == nullptr) {
        return nullptr;
    }
    // Comes after the module is cleared, since clearing it later would wipe the dictionary state
    // set here. If it fails, the texture store is taken down again.
    if (!TexDictionaryStart(module)) {
        FreeListDestroy(module->textures);
        module->textures = nullptr;
        return nullptr;
    }
    module->read = TextureDefaultRead;
    module->mipGenerate = TextureDefaultGenerateMipLevels;
    module->mipName = TextureDefaultMipName;
    return instance;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<TextureModule*>(static_cast<std::byte*>(instance) + offset);
    // Has to precede the end of the texture store, because destroying the default dictionary
    // releases textures into that store.
    TexDictionaryStop(module);
    if (module->textures != nullptr) {
        FreeListDestroy(module->textures);
        module->textures = nullptr;
    }
    return instance;
}

} // namespace

TextureModule* TextureModuleState() {
    return static_cast<TextureModule*>(EnginePluginData(moduleOffset));
}

PluginRegistry* TextureRegistry() {
    return &textureRegistry;
}

bool TextureNamesEqual(const char* a, const char* b) {
    // Both names are cut first, so two long names that differ only beyond the limit are equal.
    // ASCII letters match in either case: Wall equals wALL, but not wall2.
    const std::size_t length = CutLength(a);
    if (CutLength(b) != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

EngineTexture* TextureCreate(Raster* raster) {
    TextureModule* module = TextureModuleState();
    if (module == nullptr || module->textures == nullptr) {
        return nullptr;
    }
    auto* texture = static_cast<EngineTexture*>(engineInstance->freeListAlloc(module->textures));
    if (texture == nullptr) {
        return nullptr;
    }
    *texture = {};
    // The texture takes over the raster, and the last TextureDestroy destroys it. If a plugin
    // constructor fails below, the raster is left alone and remains the caller's.
    texture->raster = raster;
    texture->refCount = 1;
    texture->filterMode = TextureFilterModeNearest;
    texture->addressU = TextureAddressWrap;
    texture->addressV = TextureAddressWrap;
    if (PluginRegistryInitObject(&textureRegistry, texture) == nullptr) {
        engineInstance->freeListFree(module->textures, texture);
        return nullptr;
    }
    return texture;
}

std::int32_t TextureDestroy(EngineTexture* texture) {
    if (texture->refCount > 1) {
        --texture->refCount;
        return 1;
    }
    // Plugin destructors run first, while the raster and the dictionary link are still in place
    // for them.
    PluginRegistryDeinitObject(&textureRegistry, texture);
    if (texture->dictionary != nullptr) {
        TextureRemoveFromDictionary(texture);
    }
    if (texture->raster != nullptr) {
        RasterDestroy(texture->raster);
        texture->raster = nullptr;
    }
    texture->refCount = 0;
    engineInstance->freeListFree(TextureModuleState()->textures, texture);
    return 1;
}

EngineTexture* TextureSetRaster(EngineTexture* texture, Raster* raster) {
    // When the device refuses the raster, the texture keeps its old one. Null skips the device and
    // detaches the raster. A replaced raster is not destroyed here, so the caller must keep hold
    // of it.
    if (raster != nullptr && EngineStandardFunction(SlotTextureSetRaster, texture, raster, 0) == 0) {
        return nullptr;
    }
    texture->raster = raster;
    return texture;
}

EngineTexture* TextureSetName(EngineTexture* texture, const char* name) {
    CopyName(texture->name, name);
    return texture;
}

EngineTexture* TextureSetMaskName(EngineTexture* texture, const char* name) {
    CopyName(texture->mask, name);
    return texture;
}

EngineTexture* TextureRead(const char* name, const char* maskName) {
    TextureModule* module = TextureModuleState();
    if (module == nullptr) {
        return nullptr;
    }
    // Only the name decides a match; maskName is not compared. A found texture gains a reference
    // for this caller: a second read takes the count from 1 to 2, and one TextureDestroy then
    // leaves the texture alive.
    if (EngineTexture* found = FindInDictionaries(module, name)) {
        ++found->refCount;
        return found;
    }
    EngineTexture* texture = module->read(name, maskName);
    if (texture == nullptr) {
        RaiseCoreError(ErrorTextureRead, name, maskName != nullptr ? maskName : "(null)");
        return nullptr;
    }
    // The dictionary adds no reference of its own, so destroying it gives up the one the texture
    // was read with.
    if (module->current != nullptr) {
        TexDictionaryAddTexture(module->current, texture);
    }
    return texture;
}

std::int32_t TextureSetReadCallback(TextureReadCallback callback) {
    // Must not be null, because TextureRead calls it without a check. The two mip callbacks may be
    // null, and their callers then return 0.
    TextureModuleState()->read = callback;
    return 1;
}

TextureReadCallback TextureGetReadCallback() {
    return TextureModuleState()->read;
}

std::int32_t TextureSetMipmapping(std::int32_t on) {
    TextureModuleState()->mipmapping = on;
    return 1;
}

std::int32_t TextureGetMipmapping() {
    const TextureModule* module = TextureModuleState();
    return module != nullptr ? module->mipmapping : 0;
}

std::int32_t TextureSetAutoMipmapping(std::int32_t on) {
    TextureModuleState()->autoMipmapping = on;
    return 1;
}

std::int32_t TextureGetAutoMipmapping() {
    const TextureModule* module = TextureModuleState();
    return module != nullptr ? module->autoMipmapping : 0;
}

std::int32_t TextureSetAllMipmapping(std::int32_t on) {
    TextureSetMipmapping(on);
    return TextureSetAutoMipmapping(on);
}

std::int32_t TextureGetAllMipmapping() {
    return TextureGetAutoMipmapping();
}

std::int32_t TextureSetMipGenerateCallback(TextureMipGenerateCallback callback) {
    TextureModuleState()->mipGenerate = callback;
    return 1;
}

TextureMipGenerateCallback TextureGetMipGenerateCallback() {
    return TextureModuleState()->mipGenerate;
}

std::int32_t TextureRasterGenerateMipLevels(Raster* raster, Image* image) {
    const TextureModule* module = TextureModuleState();
    const TextureMipGenerateCallback callback = module != nullptr ? module->mipGenerate : nullptr;
    // Gives 1 only when a callback is set and returns non-null; without module state, without a
    // callback or on a null result it gives 0.
    return callback != nullptr && callback(raster, image) != nullptr ? 1 : 0;
}

std::int32_t TextureSetMipNameCallback(TextureMipNameCallback callback) {
    TextureModuleState()->mipName = callback;
    return 1;
}

TextureMipNameCallback TextureGetMipNameCallback() {
    return TextureModuleState()->mipName;
}

std::int32_t TextureGenerateMipName(char* name, char* maskName, std::uint8_t level, std::int32_t flags) {
    const TextureMipNameCallback callback = TextureModuleState()->mipName;
    return callback != nullptr ? callback(name, maskName, level, flags) : 0;
}

std::int32_t TextureRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                   PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&textureRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t TextureGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&textureRegistry, pluginId);
}

std::int32_t TextureValidatePlugins() {
    return 1;
}

bool TextureModuleAttach() {
    // TextureModuleState finds the shared state through this offset, so registration has to
    // succeed before the other calls can reach it.
    moduleOffset = EngineRegisterPlugin(sizeof(TextureModule), CoreModuleTextures, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
