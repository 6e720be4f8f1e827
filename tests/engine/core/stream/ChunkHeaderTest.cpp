/*
 * Checks chunk headers, the search for a chunk, and the reading and writing of number arrays on
 * streams. Expected bytes are spelled out or put together from headers and payloads, then read
 * through a stream or compared with what was written. A header is written without its payload, so
 * a test can state any length, even one that the data does not bear out. The damaged cases must
 * end in a plain failure and not run past the data.
 */
#include "engine/core/stream/ChunkHeader.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/StreamArrays.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

using ChunkHeaderTest = StartedEngineTest;

std::string Header(std::uint32_t type, std::uint32_t length, std::uint32_t version = kLibraryVersion,
                   std::uint32_t build = kLibraryBuild) {
    return WrittenBytes([&](Stream* stream) { StreamWriteChunkHeader(stream, type, length, version, build); });
}

// A header with a raw library stamp, as an older library wrote it.
std::string HeaderWithStamp(std::uint32_t type, std::uint32_t length, std::uint32_t stamp) {
    // The stamp fills the last four of the twelve bytes, lowest byte first: 0x310 becomes 10 03 00
    // 00.
    std::string bytes = Header(type, length);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<char>(stamp >> (8 * i));
    }
    return bytes;
}

TEST_F(ChunkHeaderTest, AHeaderIsTwelveLittleEndianBytes) {
    // The explicit 12 is needed because the literal holds zero bytes, at the first of which a
    // string built without a length would end.
    EXPECT_EQ(Header(0x10, 100), std::string("\x10\0\0\0\x64\0\0\0\xFF\xFF\x01\x04", 12));
    EXPECT_EQ(ChunkLibraryStamp(kLibraryVersion, kLibraryBuild), 0x0401FFFFu);
}

TEST_F(ChunkHeaderTest, StampsDecodeToVersionsAndOnlyTheReadableOnesAreFound) {
    struct Case {
        std::uint32_t stamp;
        std::uint32_t version;
        bool found;
    };
    // An old-style stamp gives its version when moved up by eight bits: 0x310 becomes 0x31000. The
    // oldest readable version is 0x30100, but being above it is not enough, since 0x31002 is
    // refused while 0x31000 passes.
    const Case cases[] = {
        {0x0401FFFF, kLibraryVersion, true},
        {0x00000310, 0x31000, true}, // an old-style stamp: the version alone
        {0x00000302, 0x30200, true}, // old, but not older than 0x30100
        {0x00000301, kOldestReadableVersion, true},
        {0x00000300, 0x30000, false},
        {ChunkLibraryStamp(0x31002, 0), 0x31002, false},
        {ChunkLibraryStamp(0x30400, 7), 0x30400, true},
    };
    for (const Case& c : cases) {
        const std::string bytes = HeaderWithStamp(0x10, 0, c.stamp);
        std::uint32_t version = 0;
        Stream* stream = ReadingStream(bytes);
        // Reading a header succeeds for every stamp here, even those that the search turns down.
        // It also uses up the header, so the search needs a fresh stream.
        ASSERT_EQ(StreamReadChunkHeader(stream, nullptr, nullptr, &version, nullptr), 1);
        EXPECT_EQ(version, c.version) << std::hex << c.stamp;
        StreamClose(stream, nullptr);

        stream = ReadingStream(bytes);
        EXPECT_EQ(StreamFindChunk(stream, 0x10, nullptr, nullptr), c.found ? 1 : 0) << std::hex << c.stamp;
        EXPECT_EQ(PendingError(), c.found ? ErrorNone : ErrorBadVersion);
        StreamClose(stream, nullptr);
    }
}

TEST_F(ChunkHeaderTest, FindingAChunkPassesOverTheOthersAtItsLevel) {
    const std::string bytes = Header(ChunkTypeStruct, 8) + "12345678" + Header(ChunkTypeExtension, 4) + "abcd";
    Stream* stream = ReadingStream(bytes);
    std::uint32_t length = 0;
    std::uint32_t version = 0;
    ASSERT_EQ(StreamFindChunk(stream, ChunkTypeExtension, &length, &version), 1);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(version, kLibraryVersion);
    // 12 + 8 for the first chunk and 12 for the header found make 32: the stream stops at the
    // start of the payload, with "abcd" still unread.
    EXPECT_EQ(stream->bytesPassed, 32u);
    StreamClose(stream, nullptr);

    // The outer length 16 covers the inner header and its 4 bytes, so stepping over chunk 5 also
    // steps over the extension inside it.
    const std::string nested = Header(5, 16) + Header(ChunkTypeExtension, 4) + "abcd";
    stream = ReadingStream(nested);
    EXPECT_EQ(StreamFindChunk(stream, ChunkTypeExtension, nullptr, nullptr), 0)
        << "a chunk inside another is not visited";
    EXPECT_NE(PendingError(), ErrorNone);
    StreamClose(stream, nullptr);
}

class CraftedChunkFileTest : public ChunkHeaderTest, public ::testing::WithParamInterface<StreamType> {};

TEST_P(CraftedChunkFileTest, TheSearchEndsWhateverTheLengthsSay) {
    testsupport::FixtureFolder folder;
    // Makes the folder current, so that the bare name given to StreamOpen finds the file. It is
    // declared after the folder and therefore ends before it.
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    // In turn: a length far past the end, a length that is negative when read as signed and so
    // could send a skip backwards, empty chunks where only the headers move the search on, and a
    // payload cut off halfway.
    const std::vector<std::string> files = {
        Header(ChunkTypeStruct, 0xFFFFFFF0) + "short",
        Header(ChunkTypeStruct, 0x80000000) + Header(ChunkTypeExtension, 0),
        Header(ChunkTypeStruct, 0) + Header(ChunkTypeStruct, 0) + Header(ChunkTypeStruct, 0),
        Header(ChunkTypeStruct, 4) + "ab",
    };
    for (const std::string& bytes : files) {
        Stream* stream = nullptr;
        if (GetParam() == StreamTypeMemory) {
            stream = ReadingStream(bytes);
        } else {
            folder.WriteFile("crafted.dff", bytes);
            stream = StreamOpen(StreamTypeFileName, StreamAccessRead, "crafted.dff");
        }
        EXPECT_EQ(StreamFindChunk(stream, ChunkTypeExtension, nullptr, nullptr), 0);
        // A skip that is cut short must not count bytes the data never had.
        EXPECT_LE(stream->bytesPassed, bytes.size());
        PendingError();
        // Closed in each round, before the next one writes the same file name again.
        StreamClose(stream, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, CraftedChunkFileTest, ::testing::Values(StreamTypeMemory, StreamTypeFileName));

TEST_F(ChunkHeaderTest, HeaderInfoMarksTheContainerTypes) {
    for (const std::uint32_t type : {5u, 14u, 16u, 26u}) {
        const std::string bytes = Header(type, 0);
        Stream* stream = ReadingStream(bytes);
        ChunkHeaderInfo info{};
        ASSERT_EQ(StreamReadChunkInfo(stream, &info), stream);
        EXPECT_EQ(info.isContainer, 1) << type;
        StreamClose(stream, nullptr);
    }
    // 13 and 27 lie right beside the containers 14 and 26, so a test by range that is off by one
    // would show up here.
    for (const std::uint32_t type : {1u, 3u, 13u, 27u, 0x11Eu}) {
        const std::string bytes = Header(type, 0);
        Stream* stream = ReadingStream(bytes);
        ChunkHeaderInfo info{};
        ASSERT_EQ(StreamReadChunkInfo(stream, &info), stream);
        EXPECT_EQ(info.isContainer, 0) << type;
        EXPECT_EQ(info.type, type);
        StreamClose(stream, nullptr);
    }
}

TEST_F(ChunkHeaderTest, StructBytesKeepTheFirstWordsLowBytes) {
    // The string chunk in front has to be passed over. The struct holds 6 bytes, more than the one
    // word that is used.
    const std::string bytes =
        Header(ChunkTypeString, 1) + "x" + Header(ChunkTypeStruct, 6) + std::string("\x34\x12\x56\x78zz", 6) + "after";
    Stream* stream = ReadingStream(bytes);
    std::int32_t pair[2] = {};
    std::uint32_t total = 0;
    ASSERT_EQ(StreamReadStructBytes(stream, pair, &total), pair);
    // The first two bytes of the payload, 0x34 and 0x12, each land in an integer of their own.
    EXPECT_EQ(pair[0], 0x34);
    EXPECT_EQ(pair[1], 0x12);
    // 12 for the struct's header plus 6 for its payload; the string chunk is not counted.
    EXPECT_EQ(total, 18u);
    char after[5];
    // Reading "after" next shows that the unused rest of the struct was skipped.
    EXPECT_EQ(StreamRead(stream, after, 5), 5u);
    StreamClose(stream, nullptr);

    // Two bytes do not make up the first word, so the read fails.
    const std::string tiny = Header(ChunkTypeStruct, 2) + "ab";
    stream = ReadingStream(tiny);
    EXPECT_EQ(StreamReadStructBytes(stream, pair, &total), nullptr);
    StreamClose(stream, nullptr);
}

TEST_F(ChunkHeaderTest, ArraysAreWrittenLittleEndianWithoutTouchingTheCallersArray) {
    // The lengths passed below are in bytes, not elements. 1.0f is 0x3F800000 and -2.5f is
    // 0xC0200000, which come out lowest byte first.
    const float reals[] = {1.0f, -2.5f};
    const std::int32_t ints[] = {1, -2};
    const std::int16_t shorts[] = {0x1234, -1};
    EXPECT_EQ(WrittenBytes([&](Stream* s) { StreamWriteReals(s, reals, sizeof reals); }),
              std::string("\0\0\x80\x3F\0\0\x20\xC0", 8));
    EXPECT_EQ(WrittenBytes([&](Stream* s) { StreamWriteInt32s(s, ints, sizeof ints); }),
              std::string("\x01\0\0\0\xFE\xFF\xFF\xFF", 8));
    EXPECT_EQ(WrittenBytes([&](Stream* s) { StreamWriteInt16s(s, shorts, sizeof shorts); }),
              std::string("\x34\x12\xFF\xFF", 4));
    EXPECT_EQ(reals[1], -2.5f);

    const std::string bytes = std::string("\0\0\x80\x3F", 4) + std::string("\xFE\xFF\xFF\xFF", 4) + "\x34\x12";
    Stream* stream = ReadingStream(bytes);
    float real = 0;
    std::int32_t value = 0;
    std::int16_t half = 0;
    EXPECT_EQ(StreamReadReals(stream, &real, 4), stream);
    EXPECT_EQ(StreamReadInt32s(stream, &value, 4), stream);
    EXPECT_EQ(StreamReadInt16s(stream, &half, 2), stream);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(value, -2);
    EXPECT_EQ(half, 0x1234);
    StreamClose(stream, nullptr);
}

TEST_F(ChunkHeaderTest, RealsAreWrittenInPiecesOfTheStagingBuffer) {
    std::vector<std::uint32_t> pieces;
    const StreamCallbacks callbacks{nullptr, nullptr,
                                    [](void* data, const void*, std::uint32_t length) -> std::int32_t {
                                        static_cast<std::vector<std::uint32_t>*>(data)->push_back(length);
                                        return 1;
                                    },
                                    nullptr, &pieces};
    Stream* stream = StreamOpen(StreamTypeCallbacks, StreamAccessWrite, &callbacks);
    const std::vector<float> reals(250, 0.5f);
    EXPECT_EQ(StreamWriteReals(stream, reals.data(), 1000), stream);
    // 250 reals are 1000 bytes: three full pieces of 256 make 768, and 232 are left over.
    EXPECT_EQ(pieces, (std::vector<std::uint32_t>{256, 256, 256, 232}));
    StreamClose(stream, nullptr);
}

TEST_F(ChunkHeaderTest, AnArrayReadThatStopsShortFails) {
    const std::string bytes(8, '\x01');
    // The plus turns each lambda into a plain function pointer, giving the list one common type.
    // All three ask for 12 bytes, which the buffer can hold, from a stream that has 8.
    for (auto read : {+[](Stream*s, void*b) { return StreamReadInt32s(s, static_cast<std::int32_t*>(b), 12); },
                      +[](Stream*s, void*b) { return StreamReadReals(s, static_cast<float*>(b), 12); },
                      +[](Stream*s, void*b) { return StreamReadInt16s(s, static_cast<std::int16_t*>(b), 12); }}) {
        Stream* stream = ReadingStream(bytes);
        std::int32_t buffer[3] = {};
        EXPECT_EQ(read(stream, buffer), nullptr);
        EXPECT_EQ(PendingError(), ErrorEndOfData);
        StreamClose(stream, nullptr);
    }
}

} // namespace
} // namespace enginetest
