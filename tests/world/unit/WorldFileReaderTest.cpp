/*
 * World files are put together in memory from the kit's chunk builders, saved in a fixture folder
 * and run through WorldFileReader. The fixture's Read does the saving and reading, and hands land
 * chunks to an IntsOwner that records what it was given. A land chunk placed behind the chunk
 * under test shows whether the reader came out at the right byte. The round-trip test passes the
 * settings and land values that were read on to WorldFileWriter, and compares its file with the
 * input.
 */
#include "world/file/WorldFileChunks.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "util/FileBytes.h"
#include "world/file/WorldFileStream.h"
#include "world/file/WorldStreamFields.h"
#include "world/settings/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datakit::WldChunk;
using datakit::WldEndChunk;
using datakit::WldHeaderChunk;

// An owner that keeps the int32 values of its payload, or refuses them all.
class IntsOwner : public WorldChunkOwner {
public:
    explicit IntsOwner(bool refuse = false) : refuse_(refuse) {}
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override {
        // One entry per call, so a test can check both how often the owner was asked and where its
        // payload was said to end.
        ends.push_back(payloadEnd);
        std::int32_t value = 0;
        // The end is tested only before each value, so the payload must be a multiple of four
        // bytes long: with six, the second value would take two bytes beyond payloadEnd. A failed
        // read ends the loop too.
        while (stream.Tell() < payloadEnd && ReadInt32(stream, value)) {
            values.push_back(value);
        }
        return !refuse_;
    }
    void WritePayload(WorldStream& stream) override {
        for (const std::int32_t value : values) {
            WriteInt32(stream, value);
        }
    }
    // Must agree with WritePayload, which puts out four bytes for each value: three values give
    // 12.
    std::int32_t PayloadSize() override { return static_cast<std::int32_t>(values.size()) * 4; }

    std::vector<std::int32_t> values;
    std::vector<std::int32_t> ends;

private:
    bool refuse_;
};

// Gives the values as little-endian bytes, whatever the machine's own order: 5 becomes 05 00 00
// 00.
std::string Ints(std::initializer_list<std::int32_t> values) {
    std::string bytes;
    for (const std::int32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(value) >> shift));
        }
    }
    return bytes;
}

class WorldFileReaderTest : public testing::Test {
protected:
    // Reads `bytes` as a world file, land chunks going to `land`.
    bool Read(const std::string& bytes, IntsOwner* land = nullptr) {
        folder_.WriteFile("map.wld", bytes);
        WorldFileStream stream("map.wld", "rb");
        WorldFileReader reader(stream, &settings);
        reader.SetOwner(ChunkLand, land);
        const bool result = reader.ReadChunks();
        // Taken while the stream is still open; 0 means that the reader went through the file to
        // its last byte.
        left = stream.BytesLeft();
        return result;
    }

    testsupport::FixtureFolder folder_;
    // Declared after folder_ because its initializer needs that folder's path; the relative file
    // names used in the tests then resolve there.
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
    EnvironmentSettings settings;
    std::int64_t left = 0;
};

TEST_F(WorldFileReaderTest, AHeaderAndAnEndLoadNothingAndSucceed) {
    // Starts at a value other than the header's 7, so the check below can pass only if this read
    // sets it.
    WorldFileVersion = -1;
    EXPECT_TRUE(Read(WldHeaderChunk(7) + WldEndChunk()));
    EXPECT_EQ(WorldFileVersion, 7);
    EXPECT_STREQ(settings.cloudTexture.data(), "textures\\Sky7.bmp");
}

TEST_F(WorldFileReaderTest, ChunksAreReadOrPassedOverToTheNextHeader) {
    struct Case {
        const char* what;
        std::string chunk;
    };
    IntsOwner land;
    // Sizes do not count alike in these cases: the divider's 336 is 332 payload bytes plus a
    // four-byte end marker, while a settings chunk's size stops short of its marker. The reader
    // has to meet the land chunk after either.
    for (const Case& c : {
             Case{"an unknown chunk of size 0", WldChunk(99, 0, "", false)},
             Case{"an unknown chunk with a payload", WldChunk(55, 6, "abcdef", false)},
             Case{"a texture chunk, end marker and all", WldChunk(4, Ints({1, 2, 2, 0, 0, 0, 0}))},
             Case{"chunk 2", WldChunk(2, 3, "xyz", false)},
             Case{"an old header with flag 1 (2056 bytes)", datakit::WldOldHeaderChunk(1, 1)},
             Case{"an old header with another flag (2064 bytes)", datakit::WldOldHeaderChunk(1, 0)},
             Case{"a settings chunk, whose size leaves out its marker", datakit::WldSettingsChunk({})},
             Case{"a divider of one point with the writer's 336", WldChunk(8, 336, std::string(332, '\0'))},
             Case{"trees with no owner", WldChunk(19, datakit::WldTreesPayload({{1.0f, 2.0f, 3}}))},
         }) {
        // The owner adds to its list, so the values of the case before must go.
        land.values.clear();
        EXPECT_TRUE(Read(WldHeaderChunk() + c.chunk + WldChunk(ChunkLand, Ints({5, 6})) + WldEndChunk(), &land))
            << c.what;
        EXPECT_EQ(land.values, (std::vector<std::int32_t>{5, 6})) << c.what;
        EXPECT_EQ(left, 0) << c.what;
    }
}

TEST_F(WorldFileReaderTest, TheSettingsChunkIsReadAndApplied) {
    datakit::WldSettings written;
    written.fogColour = {1, 2, 3};
    EXPECT_TRUE(Read(WldHeaderChunk() + datakit::WldSettingsChunk(written) + WldEndChunk()));
    EXPECT_EQ(settings.FogColourArgb(), 0xFF010203u);
}

TEST_F(WorldFileReaderTest, BrokenFramingEndsTheLoopWithFailure) {
    const std::string land = WldChunk(ChunkLand, Ints({5, 6}));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A size of -8 would take the reader from behind the eight-byte chunk header back to its
    // start, and so to the same chunk again without end. A lone 25 gives a type with no size
    // behind it.
    for (const Case& c : {
             Case{"no end chunk", WldHeaderChunk() + land},
             Case{"a header cut short", WldHeaderChunk().substr(0, 100)},
             Case{"a size below 0", WldHeaderChunk() + WldChunk(55, -8, "", false) + land + WldEndChunk()},
             Case{"a size past the bytes left", WldHeaderChunk() + WldChunk(55, 1000, "", false) + WldEndChunk()},
             Case{"half a chunk header", WldHeaderChunk() + Ints({25})},
             Case{"an empty file", ""},
             // Its writer sizes every divider 336, right only for one point: skipped by that size, the rest of the
             // payload is read as chunk headers.
             Case{"a three-point divider sized 336",
                  WldHeaderChunk() +
                      WldChunk(8, 336,
                               datakit::WldDividerPayload(0, 1.0f, 2.0f, "wall.bmp",
                                                          {{}, {.position = {1e9f, 1e9f, 1e9f}}, {}})) +
                      WldEndChunk()},
         }) {
        IntsOwner owner;
        EXPECT_FALSE(Read(c.bytes, &owner)) << c.what;
    }
}

TEST_F(WorldFileReaderTest, APayloadItsOwnerRefusesIsPassedOverBySize) {
    IntsOwner refusing(true);
    EXPECT_TRUE(
        Read(WldHeaderChunk() + WldChunk(ChunkLand, Ints({5, 6, 7})) + datakit::WldSettingsChunk({}) + WldEndChunk(),
             &refusing));
    EXPECT_EQ(refusing.values, (std::vector<std::int32_t>{5, 6, 7}));
    ASSERT_EQ(refusing.ends.size(), 1u);
    // The header chunk takes eight bytes and 2056 more, the land chunk's own header another eight,
    // and three values take 12: the payload ends at 2084.
    EXPECT_EQ(refusing.ends[0], 2056 + 8 + 8 + 12) << "the payload ends where the marker stands";
}

TEST_F(WorldFileReaderTest, TheWriterRoundTripsWhatItReadByteForByte) {
    datakit::WldSettings written;
    written.fogColour = {10, 20, 30};
    written.cloud = "clouds.bmp";
    const std::string file = WldHeaderChunk() + datakit::WldSettingsChunk(written) +
                             WldChunk(ChunkLand, Ints({1, 2, 3})) + WldChunk(ChunkTerrainLogic, Ints({4})) +
                             WldEndChunk();
    IntsOwner land;
    ASSERT_TRUE(Read(file, &land));
    // Read had no owner for the ChunkTerrainLogic chunk and passed over it, so its one value is
    // put here by hand.
    IntsOwner grid;
    grid.values = {4};
    {
        // The block ends the stream's life before the file is read back, so that buffered bytes
        // have reached it.
        WorldFileStream stream("out.wld", "wb");
        WorldFileWriter writer(stream, &settings);
        writer.SetOwner(ChunkLand, &land);
        writer.SetOwner(ChunkTerrainLogic, &grid);
        ASSERT_TRUE(writer.WriteWorld());
        // Header, settings, land, terrain logic and end make five, numbered from 0. The header
        // chunk is 8 + 2056 bytes long, which puts chunk 1 at 2064.
        ASSERT_EQ(writer.ChunkCount(), 5);
        EXPECT_EQ(writer.ChunkTypeAt(2), ChunkLand);
        EXPECT_EQ(writer.ChunkPositionAt(1), 2064);
    }
    const std::vector<std::uint8_t> out = *QN_Util::ReadFileBytes("out.wld");
    // Equal bytes need the writer to keep the input's chunk order, sizes and markers as well as
    // its values.
    EXPECT_EQ(std::string(out.begin(), out.end()), file);
}

} // namespace
