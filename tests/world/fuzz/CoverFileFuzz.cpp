// Reads bytes as a ".cov" cover-map file: the first byte chooses the side of the square grid (1 to 16 cells) the
// map is for, the rest is the file. A file that loads has its blocks computed from it.

#include "tests/world/fuzz/FuzzMemoryFolder.h"
#include "tests/world/support/CellsOnlyCoverGrid.h"
#include "world/cover/CoverMap.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Cells of element values that differ from cell to cell; no walk is ever taken.
class SquareGrid : public worldtest::CellsOnlyCoverGrid {
public:
    std::int32_t LineLength() const override { return side; }
    std::int32_t LineCount() const override { return side; }
    std::int32_t ElementValue(std::int32_t cell, std::int32_t slot) const override { return cell * 37 + slot; }

    std::int32_t side = 1;
};

constexpr const char* kName = "map.wld.cov";

const std::string& MemoryFolder() {
    return worldtest::FuzzMemoryFolder("cover-fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    std::ofstream(MemoryFolder() + "/" + kName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    // The game opens only names inside its folder; libFuzzer's own files stay where they were.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(MemoryFolder());
    SquareGrid grid;
    grid.side = data[0] % 16 + 1;
    CoverMap map;
    if (map.Allocate(grid, nullptr) && map.Load(kName)) {
        map.BuildBlocks();
    }
    std::filesystem::current_path(here);
    return 0;
}
