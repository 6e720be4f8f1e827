/*
 * Draws labelled pictures in one colour and returns them as named BMP files held in memory. The
 * bit depth depends on the file's role: 24 for the full picture, 8 for its smaller levels, 4 for a
 * masked texture and 1 for the mask.
 */
#include "tools/datakit/EngineTextures.h"

#include "tools/datakit/BmpWriter.h"
#include "tools/datakit/TestPictures.h"

#include <cctype>

namespace datakit {
namespace {

constexpr char kLevelDigits[] = "0123456789abcdef";
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // The cast to unsigned char matters, since toupper is undefined for a negative char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace

std::vector<TextureFile> MipmappedTextureFiles(std::string_view name, std::int32_t size, std::uint32_t colour) {
    std::vector<TextureFile> files;
    files.push_back({std::string(name) + ".bmp", Bmp24File(LabelledPicture(Upper(name), size, size, colour))});
    // A size of 64 gives levels 1 to 6, 32 down to 1, and ends when the shift yields 0. The cap of
    // 16 keeps the index within the digits of kLevelDigits.
    for (std::int32_t level = 1; (size >> level) > 0 && level < 16; ++level) {
        const std::string suffix = std::string("m") + kLevelDigits[level];
        const Picture picture = LabelledPicture(Upper(suffix), size >> level, size >> level, colour);
        files.push_back({std::string(name) + suffix + ".bmp", BmpWriter(picture).Bits(8).Bytes()});
    }
    return files;
}

std::vector<TextureFile> MaskedTextureFiles(std::string_view name, std::int32_t size, std::uint32_t colour) {
    Picture mask(size, size, kWhite);
    mask.Fill(size / 2, 0, size, size, kBlack);
    return {{std::string(name) + ".bmp", BmpWriter(LabelledPicture(Upper(name), size, size, colour)).Bits(4).Bytes()},
            {std::string(name) + "mask.bmp", BmpWriter(mask).Bits(1).Bytes()}};
}

} // namespace datakit
