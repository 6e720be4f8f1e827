// Writes the seeds of the texture-file fuzz target into a folder with the data kit's writers: BMP files of every
// form the reader takes, PNG files of each colour type, texture chunks, a dictionary of native textures and DDS data,
// plain and compressed.

#include "platform/fs/FileSystem.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/formats/PngWriter.h"
#include "tools/datakit/formats/TextureChunkWriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using datakit::BmpWriter;
using datakit::PngWriter;

// Samples 0, 1, 2 … wrapping after `top`.
std::vector<std::uint16_t> Ramp(std::size_t count, std::uint16_t top) {
    std::vector<std::uint16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The sum is made in `size_t`, so a `top` of 0xFFFF gives a divisor of 65536. Ramp(24, 3)
        // repeats 0, 1, 2, 3 six times.
        samples[i] = std::uint16_t(i % (std::size_t{top} + 1));
    }
    return samples;
}

bool WriteSeed(const std::string& name, const std::string& bytes) {
    // Binary mode keeps newline bytes as they are, and the explicit size below lets zero bytes
    // through. A failed open shows up in the final stream state as well.
    std::ofstream file(name, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv) {
    // The count is tested first, so `argv[1]` is read only when it exists. The folder becomes the
    // current one, which lets the seeds be written under bare names. Exit code 2 means wrong
    // usage, 1 a failed write.
    if (argc != 2 || !platform::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "usage: %s <existing folder>\n", argv[0]);
        return 2;
    }
    // Twelve pixels make BMP rows of 2 and 6 bytes at 1 and 4 bits, which need padding to a
    // multiple of four, and of 12 bytes at 8 bits, which do not.
    const datakit::Picture picture = datakit::TestCard(12, 6, "");
    // Four entries match the palette seeds' samples, which run from 0 to 3, so no index points
    // past the palette.
    const std::vector<std::uint32_t> colours{0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    // The length is passed because the literal holds zero bytes, at which a plain C string would
    // end. DXT1 packs 4 x 4 pixels into these 8 bytes; the DXT5 seed puts 8 bytes of alpha ahead
    // of them.
    const std::string dxt1Block("\x00\xF8\x1F\x00\x54\x55\x55\x55", 8);
    // 4 x 2 pixels of two bytes each need exactly these 16 bytes.
    const std::string plain = datakit::DdsPayload(datakit::Dds565(4, 2), std::string(16, '\x21'));
    // Each PNG sample count is width * height * channels: 9 * 9 * 4 = 324 for the interlaced RGBA
    // picture, 4 * 4 * 2 = 32 for grey with alpha. The one-bit picture is 9 wide, so its rows end
    // inside a byte.
    const std::vector<std::pair<std::string, std::string>> seeds{
        {"bmp1", BmpWriter(picture).Bits(1).Bytes()},
        {"bmp4", BmpWriter(picture).Bits(4).Bytes()},
        {"bmp8", BmpWriter(picture).Bits(8).ColorsUsed(6).Bytes()},
        {"bmprle8", BmpWriter(picture).Rle8().Bytes()},
        {"bmp15", BmpWriter(picture).Bits(15).Bytes()},
        {"bmp16", BmpWriter(picture).Bits(16).Bytes()},
        {"bmp24os2", BmpWriter(picture).Os2Header().Bytes()},
        {"bmp32topdown", BmpWriter(picture).Bits(32).TopDown().Bytes()},
        {"png2palette", PngWriter(6, 4, PngWriter::Palette, 2).Samples(Ramp(24, 3)).Colours(colours).Bytes()},
        {"png8palettetrns",
         PngWriter(6, 4, PngWriter::Palette, 8).Samples(Ramp(24, 3)).Colours(colours).Transparency({0, 128}).Bytes()},
        {"png1grey", PngWriter(9, 3, PngWriter::Grey, 1).Samples(Ramp(27, 1)).Bytes()},
        {"png16grey", PngWriter(4, 4, PngWriter::Grey, 16).Samples(Ramp(16, 0xFFFF)).Bytes()},
        {"pnggreyalpha", PngWriter(4, 4, PngWriter::GreyAlpha, 8).Samples(Ramp(32, 255)).Bytes()},
        {"png16rgb", PngWriter(4, 4, PngWriter::Rgb, 16).Samples(Ramp(48, 0xFFFF)).Bytes()},
        {"pngrgbainterlaced", PngWriter(9, 9, PngWriter::Rgba, 8).Samples(Ramp(324, 255)).Interlaced().Bytes()},
        {"texture", datakit::TextureChunk(0x13104, "grass", "grassmask")},
        {"texturewide", datakit::TextureChunk(0x0202, "", "") + datakit::WideStringChunk("wide")},
        {"dds565", plain},
        {"ddsdxt1", datakit::DdsPayload(datakit::DdsDxt("DXT1", 4, 4), dxt1Block)},
        {"ddsdxt5", datakit::DdsPayload(datakit::DdsDxt("DXT5", 4, 4), std::string(8, '\x40') + dxt1Block)},
        {"dictionary", datakit::TexDictionaryChunk({datakit::NativeTextureChunk(0x3102, "a", "", plain),
                                                    datakit::NativeTextureChunk(0x0006, "b", "bmask", plain)})},
    };
    // The first failed write ends the run; seeds written before it stay in the folder.
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeed(name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
