// Reads arbitrary bytes as a picture file into the texture manager's image buffer, as the 2D layer reads every
// picture. Whatever loads must be a picture of the sizes the reader allows, of 24-bit colours; whatever fails must
// leave nothing held.
#include "platform/fs/FileSystem.h"
#include "util/2d/Bmp24.h"
#include "util/2d/HeldPicture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kFileName = "fuzz.bmp";
constexpr std::uint32_t kColourBits = 0x00FFFFFF;

// The reader takes a file, so each input is written to one: in a folder in memory where the system has one.
void EnterRamFolder() {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    static std::string folder = (base / "tavo-picture-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || !platform::fs::SetCurrentFolder(folder)) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

bool WriteInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(kFileName, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterRamFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!WriteInput(data, size)) {
        std::abort();
    }
    // The same name each time: only a forgotten picture is read again.
    QN_Util::ForgetHeldPictures();
    QN_Util::HeldPicture& image = QN_Util::ImageBuffer();
    if (!QN_Util::LoadHeldPicture(image, kFileName)) {
        if (!image.path.IsEmpty() || image.width != 0 || image.height != 0 || image.At(0, 0) != 0) {
            std::abort();
        }
        return 0;
    }
    if (image.path != QN_Util::String(kFileName) || image.width < 1 || image.width > QN_Util::kMaxPictureWidth ||
        image.height < 1 || image.height > QN_Util::kMaxPictureHeight) {
        std::abort();
    }
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if ((image.At(x, y) & ~kColourBits) != 0) {
                std::abort();
            }
        }
    }
    if (image.At(image.width, 0) != 0 || image.At(0, image.height) != 0 || image.At(-1, -1) != 0) {
        std::abort();
    }
    return 0;
}
