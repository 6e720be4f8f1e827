// Reads any bytes as the files textures come from: a BMP file, a PNG file (written back when it reads), a texture chunk
// of a model's material, a texture dictionary chunk of native textures, and DDS data, on the driver's raster side.

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/device/textures/NativeTexture.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/Texture.h"
#include "engine/core/texture/TextureStream.h"
#include "engine/world/toolkits/Bmp.h"
#include "engine/world/toolkits/Png.h"
#include "platform/fs/FileSystem.h"
#include "tests/engine/core/device/support/HeadlessDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace engine;

constexpr char kBmpName[] = "input.bmp";
constexpr char kPngName[] = "input.png";
constexpr char kPngCopyName[] = "copy.png";

Stream* OpenBytes(const std::uint8_t* data, std::size_t size) {
    const StreamMemory memory{reinterpret_cast<std::byte*>(const_cast<std::uint8_t*>(data)),
                              static_cast<std::uint32_t>(size)};
    return StreamOpen(StreamTypeMemory, StreamAccessRead, &memory);
}

// Textures named in material chunks are made without files.
EngineTexture* ReadByName(const char* name, const char* mask) {
    EngineTexture* texture = TextureCreate(nullptr);
    if (texture != nullptr) {
        TextureSetName(texture, name);
        TextureSetMaskName(texture, mask);
    }
    return texture;
}

// The image readers take relative names only, so the inputs go into a folder of their own, made current, and removed
// when the run ends.
char folder[] = "/tmp/tavo-texture-fuzz-XXXXXX";

void RemoveFolder() {
    std::remove(kBmpName);
    std::remove(kPngName);
    std::remove(kPngCopyName);
    std::remove(folder);
}

bool Start() {
    if (mkdtemp(folder) == nullptr) {
        return false;
    }
    std::atexit(RemoveFolder);
    if (!platform::fs::SetCurrentFolder(folder) || !enginetest::StartHeadlessDriver({})) {
        return false;
    }
    TextureSetReadCallback(ReadByName);
    return true;
}

void WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void ReadBmp(const std::uint8_t* data, std::size_t size) {
    WriteInput(kBmpName, data, size);
    if (Image* image = ImageReadBmp(kBmpName)) {
        ImageDestroy(image);
    }
}

void ReadPng(const std::uint8_t* data, std::size_t size) {
    WriteInput(kPngName, data, size);
    if (Image* image = ImageReadPng(kPngName)) {
        if (ImageWritePng(image, kPngCopyName) == nullptr) {
            std::abort(); // every image the reader makes has a depth the writer takes
        }
        ImageDestroy(image);
    }
}

void ReadTextureChunk(const std::uint8_t* data, std::size_t size) {
    Stream* stream = OpenBytes(data, size);
    if (StreamFindChunk(stream, ChunkTypeTexture, nullptr, nullptr) != 0) {
        if (EngineTexture* texture = TextureStreamRead(stream)) {
            TextureDestroy(texture);
        }
    }
    StreamClose(stream, nullptr);
}

// A dictionary read is written back, as a tool that converts texture files would.
void ReadDictionary(const std::uint8_t* data, std::size_t size) {
    Stream* stream = OpenBytes(data, size);
    if (StreamFindChunk(stream, ChunkTypeTexDictionary, nullptr, nullptr) != 0) {
        if (TexDictionary* dictionary = TexDictionaryStreamRead(stream)) {
            Stream* written = StreamOpen(StreamTypeMemory, StreamAccessWrite, nullptr);
            TexDictionaryStreamWrite(dictionary, written);
            StreamMemory bytes{};
            StreamClose(written, &bytes);
            EngineFree(bytes.start);
            TexDictionaryDestroy(dictionary);
        }
    }
    StreamClose(stream, nullptr);
}

void ReadDds(const std::uint8_t* data, std::size_t size) {
    Stream* stream = OpenBytes(data, size);
    if (Raster* raster = ReadDDSRaster(stream, 0)) {
        RasterDestroy(raster);
    }
    StreamClose(stream, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = Start();
    if (!started) {
        std::abort();
    }
    ReadBmp(data, size);
    ReadPng(data, size);
    ReadTextureChunk(data, size);
    ReadDictionary(data, size);
    ReadDds(data, size);
    EngineError error{};
    ErrorGet(error);
    return 0;
}
