/*
 * Turns textures and texture dictionaries into stream chunks and back. A texture is stored either
 * as a reference, meaning a state word and two names that TextureRead resolves later, or in the
 * device's own form through the engine's standard functions; dictionaries hold the second form.
 * Lengths are summed before anything is written, because a header precedes its contents and
 * carries their length. The write functions emit the chunk's own header, while the read functions
 * start just past it. Plugin data comes last in a chunk, once the object it belongs to exists.
 */
#include "engine/core/texture/TextureStream.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/core/stream/StringStream.h"
#include "engine/core/texture/TextureModule.h"

namespace engine {
namespace {

constexpr std::uint32_t kWordSize = 4;
constexpr std::uint32_t kCountSize = 4;
// Added by ExtensionSize for the extension chunk's own header, which the sum of the plugins' data
// leaves out.
constexpr std::int32_t kExtensionOverhead = kChunkHeaderSize;
// The struct chunk with its word, and the headers of the two strings and the extension.
constexpr std::int32_t kTextureChunkOverhead = 4 * kChunkHeaderSize + kWordSize;

// Takes the signed lengths the size functions produce and stamps the chunk with this library's
// version and build. Callers treat a null result as a failed write.
Stream* WriteHeader(Stream* stream, std::uint32_t type, std::int32_t length) {
    return StreamWriteChunkHeader(stream, type, static_cast<std::uint32_t>(length), kLibraryVersion, kLibraryBuild);
}

// Finds a struct chunk and reads its first word, passing over the rest of it.
bool ReadStructWord(Stream* stream, std::uint32_t* word) {
    // A struct shorter than one word is refused before the read, since reading it would run into
    // the next chunk. A longer one is accepted: with a length of 12, one word is read and the
    // other 8 bytes are skipped, so the stream ends at the struct's end.
    std::uint32_t length = 0;
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0 || length < kWordSize ||
        StreamReadWord(stream, word) == nullptr) {
        return false;
    }
    return length == kWordSize || StreamSkip(stream, length - kWordSize) != nullptr;
}

// The texture module's switches, set for one read and put back afterwards.
class MipmappingForOneRead {
public:
    // Saves both switches before changing them, then derives new ones from the word. The range
    // test relies on the mipmapped filter modes being contiguous in their enum. Levels are
    // generated automatically when the filter uses mipmaps and the level files bit is clear; with
    // that bit set, mipmapping stays on but automatic generation is off.
    explicit MipmappingForOneRead(std::uint32_t word)
        : mipmapping_(TextureGetMipmapping()), automatic_(TextureGetAutoMipmapping()) {
        const std::int32_t filter = std::int32_t(word & kTextureWordFilterMask);
        const bool mipmapped = filter >= TextureFilterModeMipNearest && filter <= TextureFilterModeLinearMipLinear;
        TextureSetMipmapping(mipmapped ? 1 : 0);
        TextureSetAutoMipmapping(mipmapped && (word & kTextureWordLevelFiles) == 0 ? 1 : 0);
    }
    // Runs on early returns too, so a failed name read cannot leave the module with this texture's
    // switches.
    ~MipmappingForOneRead() {
        TextureSetMipmapping(mipmapping_);
        TextureSetAutoMipmapping(automatic_);
    }
    // A copy would restore the saved switches a second time, possibly over values set in between.
    MipmappingForOneRead(const MipmappingForOneRead&) = delete;
    MipmappingForOneRead& operator=(const MipmappingForOneRead&) = delete;

private:
    std::int32_t mipmapping_;
    std::int32_t automatic_;
};

std::int32_t ExtensionSize(PluginRegistry* registry, const void* object) {
    return kExtensionOverhead + PluginRegistryGetDataChunksSize(registry, object);
}

// The device's native size of a texture; 0 when it cannot tell.
std::int32_t NativeSize(const EngineTexture* texture) {
    // The device reports the size through the pointer and success through its return value, so a
    // failed call gives 0 whatever it left in the variable.
    std::int32_t size = 0;
    if (EngineStandardFunction(SlotNativeTextureGetSize, &size, const_cast<EngineTexture*>(texture), 0) == 0) {
        return 0;
    }
    return size;
}

// A native texture chunk's contents, read by the device, then its extension.
EngineTexture* ReadNative(Stream* stream, std::uint32_t length) {
    EngineTexture* texture = nullptr;
    // Both the return value and the pointer are checked, as the texture is handed over through the
    // out parameter. From here until the return this function is responsible for the texture, so a
    // failing extension destroys it.
    if (EngineStandardFunction(SlotNativeTextureRead, stream, &texture, std::int32_t(length)) == 0 ||
        texture == nullptr) {
        return nullptr;
    }
    if (PluginRegistryReadDataChunks(TextureRegistry(), stream, texture) == nullptr) {
        TextureDestroy(texture);
        return nullptr;
    }
    return texture;
}

// Undoes a partly read dictionary, textures first while the dictionary's list can still be walked.
// The callback returns the pointer after the destroy, so it serves as a non-null value and must
// not be read through.
void DestroyWithTextures(TexDictionary* dictionary) {
    TexDictionaryForAllTextures(
        dictionary,
        [](EngineTexture* texture, void*) {
            TextureDestroy(texture);
            return texture;
        },
        nullptr);
    TexDictionaryDestroy(dictionary);
}

} // namespace

std::uint32_t TextureStreamWord(const EngineTexture* texture) {
    // Packs each field under its mask. Filter 2, u addressing 1 and v addressing 3 give 0x2 |
    // 0x100 | 0x3000 = 0x3102, and 0x13102 when the level files bit is added. A texture without a
    // raster leaves that bit clear.
    std::uint32_t word = (std::uint32_t(texture->filterMode) & kTextureWordFilterMask) |
                         (std::uint32_t(texture->addressU) & kTextureWordAddressMask) << kTextureWordAddressUShift |
                         (std::uint32_t(texture->addressV) & kTextureWordAddressMask) << kTextureWordAddressVShift;
    if (texture->raster != nullptr && (RasterFormatWord(texture->raster) & RasterFormatAutoMipmap) == 0) {
        word |= kTextureWordLevelFiles;
    }
    return word;
}

void TextureSetFromStreamWord(EngineTexture* texture, std::uint32_t word) {
    // Reverses the packing of TextureStreamWord. For 0x0102 the filter is 2 and u is 1; the v bits
    // are 0, so v becomes 1 as well. The level files bit has no field here and matters just to
    // MipmappingForOneRead.
    texture->filterMode = std::int32_t(word & kTextureWordFilterMask);
    texture->addressU = std::int32_t((word >> kTextureWordAddressUShift) & kTextureWordAddressMask);
    const std::int32_t v = std::int32_t((word >> kTextureWordAddressVShift) & kTextureWordAddressMask);
    texture->addressV = v != 0 ? v : texture->addressU;
}

// The length of the chunk's contents, without its own header. It has to match what
// TextureStreamWrite emits after that header, so a change to one needs the same change in the
// other.
std::int32_t TextureStreamGetSize(const EngineTexture* texture) {
    return kTextureChunkOverhead + StringStreamGetSize(texture->name) + StringStreamGetSize(texture->mask) +
           PluginRegistryGetDataChunksSize(TextureRegistry(), texture);
}

EngineTexture* TextureStreamWrite(EngineTexture* texture, Stream* stream) {
    // The chain stops at the first failing write. What went out before it stays in the stream, so
    // a null result means the output is incomplete.
    const bool written = WriteHeader(stream, ChunkTypeTexture, TextureStreamGetSize(texture)) != nullptr &&
                         WriteHeader(stream, ChunkTypeStruct, kWordSize) != nullptr &&
                         StreamWriteWord(stream, TextureStreamWord(texture)) != nullptr &&
                         StringStreamWrite(texture->name, stream) != nullptr &&
                         StringStreamWrite(texture->mask, stream) != nullptr &&
                         PluginRegistryWriteDataChunks(TextureRegistry(), stream, texture) != nullptr;
    return written ? texture : nullptr;
}

EngineTexture* TextureStreamRead(Stream* stream) {
    std::uint32_t word = 0;
    if (!ReadStructWord(stream, &word)) {
        return nullptr;
    }
    EngineTexture* texture = nullptr;
    {
        // The block ends before the extension is read, so the plugins' readers run with the
        // caller's switches back in place. The names must be read in the order name, mask, as
        // TextureStreamWrite puts them.
        const MipmappingForOneRead switches(word);
        char name[kTextureChunkNameSize];
        char mask[kTextureChunkNameSize];
        if (StringStreamRead(name, kTextureChunkNameSize, stream) == nullptr ||
            StringStreamRead(mask, kTextureChunkNameSize, stream) == nullptr) {
            return nullptr;
        }
        texture = TextureRead(name, mask);
        // With a higher count, others share this texture, and applying the word would change how
        // it is sampled for them too.
        if (texture != nullptr && texture->refCount == 1) {
            TextureSetFromStreamWord(texture, word);
        }
    }
    if (texture == nullptr) {
        PluginRegistrySkipDataChunks(stream, stream);
        return nullptr;
    }
    if (PluginRegistryReadDataChunks(TextureRegistry(), stream, texture) == nullptr) {
        TextureDestroy(texture);
        return nullptr;
    }
    return texture;
}

std::int32_t TextureStreamGetSizeNative(const EngineTexture* texture) {
    // Device data plus the extension with its header. The texture chunk's own header is left out,
    // and TexDictionaryStreamGetSize adds it for its textures.
    const std::int32_t native = NativeSize(texture);
    return native > 0 ? native + ExtensionSize(TextureRegistry(), texture) : 0;
}

EngineTexture* TextureStreamWriteNative(EngineTexture* texture, Stream* stream) {
    // The size is checked before the header goes out, so a texture the device cannot size leaves
    // the stream untouched. The device gets its own part of the length, not the chunk's, which
    // also covers the extension.
    const std::int32_t native = NativeSize(texture);
    const bool written = native > 0 &&
                         WriteHeader(stream, ChunkTypeNativeTexture, TextureStreamGetSizeNative(texture)) &&
                         EngineStandardFunction(SlotNativeTextureWrite, stream, texture, native) != 0 &&
                         PluginRegistryWriteDataChunks(TextureRegistry(), stream, texture) != nullptr;
    return written ? texture : nullptr;
}

std::int32_t TexDictionaryStreamGetSize(const TexDictionary* dictionary) {
    // Starts with the struct chunk holding the count. Two textures with native lengths of 100 and
    // 200 then add 300 plus two chunk headers, and the dictionary's extension comes on top.
    std::int32_t size = std::int32_t(kChunkHeaderSize + kCountSize);
    bool sized = true;
    auto* mutableDictionary = const_cast<TexDictionary*>(dictionary);
    struct Sum {
        std::int32_t* size;
        bool* sized;
    } sum{&size, &sized};
    TexDictionaryForAllTextures(
        mutableDictionary,
        [](EngineTexture* texture, void* data) -> EngineTexture* {
            auto* total = static_cast<Sum*>(data);
            const std::int32_t native = TextureStreamGetSizeNative(texture);
            // One texture without a size makes the whole result 0, and the partial sum is dropped.
            // TexDictionaryStreamWrite refuses to begin on that 0.
            if (native == 0) {
                *total->sized = false;
                return nullptr;
            }
            *total->size += std::int32_t(kChunkHeaderSize) + native;
            return texture;
        },
        &sum);
    return sized ? size + ExtensionSize(TexDictionaryRegistry(), dictionary) : 0;
}

TexDictionary* TexDictionaryStreamWrite(TexDictionary* dictionary, Stream* stream) {
    const std::int32_t size = TexDictionaryStreamGetSize(dictionary);
    std::int32_t count = 0;
    // The list is circular with the dictionary's own link as its head, so an empty dictionary
    // counts 0. The count must equal the number of native chunks that follow, because
    // TexDictionaryStreamRead loops that many times.
    for (EngineLink* link = dictionary->textures.next; link != &dictionary->textures; link = link->next) {
        ++count;
    }
    if (size == 0 || WriteHeader(stream, ChunkTypeTexDictionary, size) == nullptr ||
        WriteHeader(stream, ChunkTypeStruct, kCountSize) == nullptr ||
        StreamWriteWord(stream, std::uint32_t(count)) == nullptr) {
        return nullptr;
    }
    bool texturesWritten = true;
    for (EngineLink* link = dictionary->textures.next; link != &dictionary->textures; link = link->next) {
        if (TextureStreamWriteNative(TextureFromLink(link), stream) == nullptr) {
            texturesWritten = false;
            break;
        }
    }
    // The extension is attempted even after a texture has failed; success is reported when both
    // parts were written.
    const bool extensionWritten = PluginRegistryWriteDataChunks(TexDictionaryRegistry(), stream, dictionary) != nullptr;
    return texturesWritten && extensionWritten ? dictionary : nullptr;
}

TexDictionary* TexDictionaryStreamRead(Stream* stream) {
    std::uint32_t count = 0;
    if (!ReadStructWord(stream, &count)) {
        return nullptr;
    }
    TexDictionary* dictionary = TexDictionaryCreate();
    if (dictionary == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        EngineTexture* texture = nullptr;
        if (StreamFindChunk(stream, ChunkTypeNativeTexture, &length, nullptr) != 0) {
            texture = ReadNative(stream, length);
        }
        // Covers a missing chunk as well as a failed ReadNative, which has already cleaned up its
        // own texture. The textures added in earlier rounds go with the dictionary.
        if (texture == nullptr) {
            DestroyWithTextures(dictionary);
            return nullptr;
        }
        TexDictionaryAddTexture(dictionary, texture);
    }
    // Read after the textures, so a plugin's reader finds the dictionary filled.
    if (PluginRegistryReadDataChunks(TexDictionaryRegistry(), stream, dictionary) == nullptr) {
        DestroyWithTextures(dictionary);
        return nullptr;
    }
    return dictionary;
}

// Data registered here travels in both the reference chunk and the native chunk, since both use
// TextureRegistry for their extension.
std::int32_t TextureRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                         PluginStreamGetSize getSize) {
    return PluginRegistryAddPluginStream(TextureRegistry(), pluginId, read, write, getSize);
}

std::int32_t TextureSetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback) {
    return PluginRegistrySetStreamAlwaysCallback(TextureRegistry(), pluginId, callback);
}

// Kept in a registry apart from the textures' own; this data is stored once per dictionary, after
// its last texture.
std::int32_t TexDictionaryRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                               PluginStreamGetSize getSize) {
    return PluginRegistryAddPluginStream(TexDictionaryRegistry(), pluginId, read, write, getSize);
}

std::int32_t TexDictionarySetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback) {
    return PluginRegistrySetStreamAlwaysCallback(TexDictionaryRegistry(), pluginId, callback);
}

} // namespace engine
