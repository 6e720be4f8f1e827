// write-picture-fuzz-seeds <folder>: the picture fuzz target's starting inputs, made by the data kit's BMP writer:
// pictures the reader takes, at its limits and with padded rows, and files it must refuse.
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/DataSetWriter.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using datakit::Bmp24File;
using datakit::BmpWriter;
using datakit::Picture;

// Writes the seeds one after another and stops at the first that fails, so a false result can
// leave the folder partly filled.
bool WriteSeeds(const datakit::DataSetWriter& out) {
    const Picture labelled = datakit::LabelledPicture("SEED", 8, 8, 0x00FF00);
    // Three pixels take 9 bytes, and BMP rows are padded to a multiple of four, so each row
    // carries 3 bytes of padding.
    const Picture odd(3, 2, 0x123456);
    const Picture widest(1024, 1, 0xFFFFFF);
    const Picture tallest(1, 768, 0x800000);
    const std::string whole = Bmp24File(labelled);
    // The later seeds each change one thing about the labelled picture. The lowest 32-bit height
    // has no positive counterpart, so a reader cannot simply negate it as it would for a top-down
    // picture. A pixel offset of 20 falls inside the headers, and the cut file lacks the last 5
    // bytes of its pixel data.
    return out.WriteFile("labelled.bmp", whole) && out.WriteFile("padded-rows.bmp", Bmp24File(odd)) &&
           out.WriteFile("one-pixel.bmp", Bmp24File(Picture(1, 1, 0xFF00FF))) &&
           out.WriteFile("widest.bmp", Bmp24File(widest)) && out.WriteFile("tallest.bmp", Bmp24File(tallest)) &&
           out.WriteFile("card.bmp", Bmp24File(datakit::TestCard(64, 48, "CARD"))) &&
           out.WriteFile("gap-before-pixels.bmp", BmpWriter(labelled).GapBeforePixels(6).Bytes()) &&
           out.WriteFile("long-header.bmp", BmpWriter(labelled).LongInfoHeader(124).Bytes()) &&
           out.WriteFile("top-down.bmp", BmpWriter(labelled).TopDown().Bytes()) &&
           out.WriteFile("lowest-height.bmp",
                         BmpWriter(labelled).Height(std::numeric_limits<std::int32_t>::min()).Bytes()) &&
           out.WriteFile("32-bit.bmp", BmpWriter(labelled).Bits(32).Bytes()) &&
           out.WriteFile("pixels-in-header.bmp", BmpWriter(labelled).PixelOffset(20).Bytes()) &&
           out.WriteFile("cut.bmp", whole.substr(0, whole.size() - 5));
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call and 1 a failed write, so a calling script can tell them
    // apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture seed folder>\n", argv[0]);
        return 2;
    }
    if (!WriteSeeds(datakit::DataSetWriter(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write the seeds\n", argv[0]);
        return 1;
    }
    return 0;
}
