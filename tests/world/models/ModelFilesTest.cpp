/*
 * Reads model clumps back from a file and from a block of engine memory, and checks what comes out
 * when the bytes hold no whole clump. Test models are turned into bytes by FileOf, which destroys
 * the source clump, so the clump read back is a new one that the test destroys itself. The bytes
 * then go through Write to the test's own folder, or through EngineCopy into a block whose release
 * depends on the keep flag.
 */
#include "world/models/ModelFiles.h"

#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/atomic/ClumpStream.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/TaggedModels.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

// A stream size cannot be negative, so finding this value again proves that the reader did not
// write the size.
constexpr std::int32_t kUntouched = -7;

class ModelFilesTest : public ModelTest {};

TEST_F(ModelFilesTest, AFileReadsItsClumpPastOtherChunksAndGivesItsStreamSize) {
    const std::string path = Write("models/house.dff", modelkit::AfterOtherChunks(FileOf(modelkit::MakeBoxHouse())));

    std::int32_t size = kUntouched;
    engine::Clump* clump = read_dff_file(path.c_str(), &size);
    ASSERT_NE(clump, nullptr);
    EXPECT_EQ(engine::ClumpGetNumAtomics(clump), 2);
    EXPECT_EQ(size, engine::ClumpStreamGetSize(clump)) << "the size of the clump as read";
    engine::ClumpDestroy(clump);
}

TEST_F(ModelFilesTest, FilesWithoutAReadableClumpGiveNullAndLeaveTheSizeAlone) {
    const std::string house = FileOf(modelkit::MakeBoxHouse());
    const struct {
        const char* what;
        std::string bytes; // empty: no file at all
    } cases[] = {
        {"missing file", ""},
        {"other chunks only", modelkit::AfterOtherChunks("")},
        {"clump cut short", house.substr(0, house.size() / 2)},
    };
    for (const auto& c : cases) {
        // Empty bytes choose a name that this test does not write; the other cases reuse
        // broken.dff, written again before each read.
        const std::string path = c.bytes.empty() ? std::string("none.dff") : Write("broken.dff", c.bytes);
        std::int32_t size = kUntouched;
        EXPECT_EQ(read_dff_file(path.c_str(), &size), nullptr) << c.what;
        EXPECT_EQ(size, kUntouched) << c.what;
    }
}

TEST_F(ModelFilesTest, AMemoryImageIsFreedUnlessKeptWhetherOrNotItHeldAClump) {
    const std::string tank = modelkit::AfterOtherChunks(FileOf(modelkit::MakeTankLikeVehicle()));
    const struct {
        std::string bytes;
        std::uint8_t keep;
        bool clump;
    } cases[] = {
        {tank, 0, true},
        {tank, 1, true},
        {modelkit::AfterOtherChunks(""), 0, false},
        {modelkit::AfterOtherChunks(""), 1, false},
    };
    for (const auto& c : cases) {
        engine::StreamMemory block = EngineCopy(c.bytes);
        // Kept aside because the read may set block.start to null, and the kept case must compare
        // with the old address.
        std::byte* const start = block.start;
        engine::Clump* clump = read_dff_from_memory(&block, c.keep);
        EXPECT_EQ(clump != nullptr, c.clump);
        if (clump != nullptr) {
            EXPECT_EQ(engine::ClumpGetNumAtomics(clump), 3);
            engine::ClumpDestroy(clump);
        }
        EXPECT_EQ(block.start, c.keep != 0 ? start : nullptr) << "keep " << int{c.keep};
        // A kept image still belongs to the test. With keep 0 the read has already released it, so
        // freeing here would be wrong.
        if (c.keep != 0) {
            engine::EngineFree(block.start);
        }
    }
}

} // namespace
} // namespace worldtest
