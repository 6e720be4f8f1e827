// Reads bytes as one of the world's files: the first byte chooses a world file (".wld") through the chunk loop or a
// texture picture (BMP), the rest is the file.

#include "world/file/WorldFileChunks.h"
#include "world/file/WorldFileStream.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/textures/TexturePicture.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

enum Form : std::uint8_t { WorldFile, Picture, FormCount };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const auto form = static_cast<Form>(data[0] % FormCount);
    std::unique_ptr<std::FILE, FileCloser> file(
        fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1 > 0 ? size - 1 : 1, "rb"));
    if (!file || size == 1) {
        return 0;
    }
    switch (form) {
        case WorldFile: {
            WorldFileStream stream(file.get());
            EnvironmentSettings settings;
            WorldFileReader reader(stream, &settings);
            reader.ReadChunks();
            break;
        }
        case Picture: {
            TexturePicture picture;
            ReadTexturePicture(file.get(), picture);
            break;
        }
        case FormCount:
            break;
    }
    return 0;
}
