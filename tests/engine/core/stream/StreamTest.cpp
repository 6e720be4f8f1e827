/*
 * Checks engine streams over memory, open file handles, file names and callback tables: what
 * reads, writes and skips return, how written buffers grow and change owner, and what failed opens
 * leave behind. The engine is started before each test body, and files live in a fixture folder
 * that is also the current folder, so bare names reach them. PendingError fetches and clears the
 * error, so the order of its calls matters: each check sees what was recorded since the previous
 * fetch. A parameterised fixture runs one set of reads and skips over both memory and file
 * streams.
 */
#include "engine/core/stream/Stream.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

class StreamTest : public StartedEngineTest {
protected:
    Stream* OpenMemoryForReading(const std::string& bytes) {
        // The stream reads straight from data_, so the bytes must stay in the fixture until it is
        // closed. A second call replaces them; close the earlier stream first.
        data_ = bytes;
        const StreamMemory memory{reinterpret_cast<std::byte*>(data_.data()), static_cast<std::uint32_t>(data_.size())};
        return StreamOpen(StreamTypeMemory, StreamAccessRead, &memory);
    }

    std::string data_;
    testsupport::FixtureFolder folder_;
    // Declared after folder_ because it is initialised from that folder's path; members are
    // destroyed in reverse order, so this one also goes first.
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(StreamTest, AMemoryStreamReadsWhatRemainsAndRecordsTheEnd) {
    Stream* stream = OpenMemoryForReading("0123456789");
    char buffer[8];
    EXPECT_EQ(StreamRead(stream, buffer, 4), 4u);
    EXPECT_EQ(PendingError(), ErrorNone);
    // Four of the ten bytes are gone, so a request for 8 gets the remaining 6. The short count is
    // returned rather than a failure, and the end of data is recorded as the error.
    EXPECT_EQ(StreamRead(stream, buffer, 8), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(PendingError(), ErrorEndOfData);
    EXPECT_EQ(StreamRead(stream, buffer, 1), 0u);
    EXPECT_EQ(StreamClose(stream, nullptr), 1);
}

TEST_F(StreamTest, AMemoryStreamGrowsItsBufferAndHandsItOver) {
    Stream* stream = StreamOpen(StreamTypeMemory, StreamAccessWrite, nullptr);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(StreamWrite(stream, "x", 1), stream);
    // One byte written makes a block of 512. The next write needs 1 + 600 = 601 bytes, which does
    // not fit, and the block grows by the whole write: 512 + 600 = 1112.
    EXPECT_EQ(stream->memory.length, 512u);
    const std::vector<char> more(600, 'y');
    ASSERT_EQ(StreamWrite(stream, more.data(), 600), stream);
    EXPECT_EQ(stream->memory.length, 1112u);

    StreamMemory written{};
    EXPECT_EQ(StreamClose(stream, &written), 1);
    // The size handed over is the bytes written, 601, not the block's length of 1112. Indexes 0
    // and 600 are therefore the first and last bytes.
    ASSERT_EQ(written.size, 601u);
    EXPECT_EQ(static_cast<char>(written.start[0]), 'x');
    EXPECT_EQ(static_cast<char>(written.start[600]), 'y');
    // Closing with a StreamMemory passes the block to the caller, who must free it with the
    // engine's own function.
    EngineFree(written.start);
}

TEST_F(StreamTest, AppendingGrowsTheCallersBlock) {
    // The block comes from the engine's allocator because the stream grows it and the result is
    // released with EngineFree. Growth may move it, so after the write only written.start is used,
    // for reading and for freeing.
    auto* block = static_cast<std::byte*>(EngineMalloc(3));
    std::memcpy(block, "abc", 3);
    const StreamMemory memory{block, 3};
    Stream* stream = StreamOpen(StreamTypeMemory, StreamAccessAppend, &memory);
    ASSERT_EQ(StreamWrite(stream, "de", 2), stream);
    StreamMemory written{};
    StreamClose(stream, &written);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(written.start), written.size), "abcde");
    EngineFree(written.start);
}

TEST_F(StreamTest, SkippingNothingSucceedsOnEveryType) {
    folder_.WriteFile("a.bin", "abc");
    std::FILE* handle = std::fopen(folder_.PathOf("a.bin").c_str(), "rb");
    // The slots are close, read, write, skip and the callbacks' data. Only skip is filled, and it
    // fails the test if called; the null close slot must not keep StreamClose from returning 1.
    const StreamCallbacks callbacks{nullptr, nullptr, nullptr,
                                    [](void*, std::uint32_t) -> std::int32_t {
                                        ADD_FAILURE() << "a skip of 0 reaches no callback";
                                        return 0;
                                    },
                                    nullptr};
    // An empty block with a null start still has to open as a stream.
    const StreamMemory memory{nullptr, 0};
    Stream* streams[] = {StreamOpen(StreamTypeFile, StreamAccessRead, handle),
                         StreamOpen(StreamTypeFileName, StreamAccessRead, "A.BIN"),
                         StreamOpen(StreamTypeMemory, StreamAccessRead, &memory),
                         StreamOpen(StreamTypeCallbacks, StreamAccessRead, &callbacks)};
    for (Stream* stream : streams) {
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(StreamSkip(stream, 0), stream);
        EXPECT_EQ(StreamClose(stream, nullptr), 1);
    }
    EXPECT_EQ(PendingError(), ErrorNone);
    // The handle still belongs to the test after its stream is closed.
    std::fclose(handle);
}

TEST_F(StreamTest, AFileNameStreamWithAnUnknownAccessGoesBackToItsList) {
    folder_.WriteFile("a.bin", "abc");
    // The file exists, so the value 4 for the access is the only reason for this open to fail.
    Stream* first = StreamOpen(StreamTypeFileName, static_cast<StreamAccess>(4), "a.bin");
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(PendingError(), ErrorBadStreamAccess);

    Stream* missing = StreamOpen(StreamTypeFileName, StreamAccessRead, "missing.bin");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(PendingError(), ErrorFileOpen);

    EXPECT_EQ(StreamOpen(static_cast<StreamType>(9), StreamAccessRead, "a.bin"), nullptr);
    EXPECT_EQ(PendingError(), ErrorBadStreamType);

    // Each failed open returned its stream: the list hands out the same one again.
    Stream* a = StreamOpen(StreamTypeFileName, StreamAccessRead, "a.bin");
    Stream* b = StreamOpen(StreamTypeFileName, StreamAccessRead, "a.bin");
    // b goes back first and a last, which makes a the next to be handed out. The failing open
    // below takes a and must return it; if it did not, the open after it would get a different
    // stream.
    StreamClose(b, nullptr);
    StreamClose(a, nullptr);
    EXPECT_EQ(StreamOpen(StreamTypeFileName, static_cast<StreamAccess>(4), "a.bin"), nullptr);
    Stream* again = StreamOpen(StreamTypeFileName, StreamAccessRead, "a.bin");
    EXPECT_EQ(again, a);
    StreamClose(again, nullptr);
}

TEST_F(StreamTest, ClosingAFileHandleStreamLeavesTheFileOpen) {
    std::FILE* handle = std::fopen(folder_.PathOf("out.bin").c_str(), "wb");
    Stream* stream = StreamOpen(StreamTypeFile, StreamAccessWrite, handle);
    ASSERT_EQ(StreamWrite(stream, "ab", 2), stream);
    EXPECT_EQ(StreamClose(stream, nullptr), 1);
    EXPECT_EQ(std::fputs("cd", handle), 1) << "still open";
    // Closing the handle flushes it, so this must come before the file is read back. The stream's
    // "ab" then stands ahead of the "cd" put through the handle.
    std::fclose(handle);
    std::ifstream file(folder_.PathOf("out.bin"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "abcd");
}

TEST_F(StreamTest, CallbackStreamsPassEveryOperationOn) {
    struct Log {
        std::string written;
        std::uint32_t skipped = 0;
        bool closed = false;
    } log;
    const StreamCallbacks callbacks{[](void* data) { static_cast<Log*>(data)->closed = true; },
                                    [](void*, void* buffer, std::uint32_t length) {
                                        std::memset(buffer, 'r', length);
                                        return length;
                                    },
                                    [](void* data, const void* bytes, std::uint32_t length) -> std::int32_t {
                                        static_cast<Log*>(data)->written.append(static_cast<const char*>(bytes),
                                                                                length);
                                        // Write and skip callbacks report success with a nonzero
                                        // value, while the read callback returns the number of
                                        // bytes it supplied.
                                        return 1;
                                    },
                                    [](void* data, std::uint32_t length) -> std::int32_t {
                                        static_cast<Log*>(data)->skipped += length;
                                        return 1;
                                    },
                                    &log};
    // The stream is opened for reading, yet the write below is expected to reach its callback too.
    Stream* stream = StreamOpen(StreamTypeCallbacks, StreamAccessRead, &callbacks);
    char buffer[3];
    EXPECT_EQ(StreamRead(stream, buffer, 3), 3u);
    EXPECT_EQ(buffer[2], 'r');
    EXPECT_EQ(StreamWrite(stream, "xy", 2), stream);
    EXPECT_EQ(StreamSkip(stream, 5), stream);
    // Reads, writes and skips all count: 3 + 2 + 5 = 10.
    EXPECT_EQ(stream->bytesPassed, 10u);
    EXPECT_EQ(StreamClose(stream, nullptr), 1);
    EXPECT_EQ(log.written, "xy");
    EXPECT_EQ(log.skipped, 5u);
    EXPECT_TRUE(log.closed);
}

// Memory and file streams behave alike: the same reads, skips and failures on the same bytes.
class StreamKindTest : public StreamTest, public ::testing::WithParamInterface<StreamType> {
protected:
    // Gives the same bytes through the parameter's type of stream. Each call rewrites data.bin or
    // data_, so one stream at a time should be open.
    Stream* OpenForReading(const std::string& bytes) {
        if (GetParam() == StreamTypeMemory) {
            return OpenMemoryForReading(bytes);
        }
        folder_.WriteFile("data.bin", bytes);
        return StreamOpen(StreamTypeFileName, StreamAccessRead, "data.bin");
    }
};

TEST_P(StreamKindTest, ReadsAndSkipsStopAtTheEnd) {
    Stream* stream = OpenForReading("0123456789");
    ASSERT_NE(stream, nullptr);
    char buffer[4];
    EXPECT_EQ(StreamSkip(stream, 3), stream);
    EXPECT_EQ(StreamRead(stream, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "34");
    EXPECT_EQ(PendingError(), ErrorNone);

    // The position is 5 after skipping 3 and reading 2, so a skip of 6 asks for one byte too many.
    // It returns null but still moves to the end, which the count of 10 shows.
    EXPECT_EQ(StreamSkip(stream, 6), nullptr);
    EXPECT_EQ(PendingError(), ErrorEndOfData);
    EXPECT_EQ(stream->bytesPassed, 10u) << "at the end, not beyond it";
    EXPECT_EQ(StreamRead(stream, buffer, 4), 0u);
    EXPECT_EQ(PendingError(), ErrorEndOfData);
    EXPECT_EQ(StreamClose(stream, nullptr), 1);
}

TEST_P(StreamKindTest, LengthsFromAFileNeverWrapOrSeekBackwards) {
    // These lengths go wrong if handled as signed or added in 32 bits. As signed values 0xFFFFFFF8
    // is -8 and 0xFFFFFFFF is -1; from position 4, adding 0xFFFFFFFF wraps to 3, which would look
    // like a valid place inside the ten bytes.
    for (const std::uint32_t length : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
        Stream* stream = OpenForReading("0123456789");
        char buffer[4];
        ASSERT_EQ(StreamRead(stream, buffer, 4), 4u);
        EXPECT_EQ(StreamSkip(stream, length), nullptr) << length;
        EXPECT_EQ(PendingError(), ErrorEndOfData);
        // A skip that had moved backwards would leave bytes to read here; 0 shows that the stream
        // stands at the end.
        EXPECT_EQ(StreamRead(stream, buffer, 1), 0u) << length;
        // Clears the error of the last read, which could otherwise satisfy the next round's check
        // even if that round's skip recorded nothing.
        PendingError();
        StreamClose(stream, nullptr);
    }
}

TEST_P(StreamKindTest, WritingThenReadingGivesTheSameBytes) {
    std::string bytes;
    if (GetParam() == StreamTypeMemory) {
        Stream* stream = StreamOpen(StreamTypeMemory, StreamAccessWrite, nullptr);
        StreamWrite(stream, "chunk", 5);
        StreamMemory written{};
        StreamClose(stream, &written);
        // The bytes are copied before the block is freed, so the comparison at the end does not
        // depend on it.
        bytes.assign(reinterpret_cast<char*>(written.start), written.size);
        EngineFree(written.start);
    } else {
        Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, "Out.BIN");
        StreamWrite(stream, "chunk", 5);
        StreamClose(stream, nullptr);
        // Opening to append and closing without a write must leave the five bytes as they were.
        stream = StreamOpen(StreamTypeFileName, StreamAccessAppend, "out.bin");
        StreamClose(stream, nullptr);
        std::ifstream file(folder_.PathOf("Out.BIN"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_EQ(bytes, "chunk");
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, StreamKindTest, ::testing::Values(StreamTypeMemory, StreamTypeFileName));

} // namespace
} // namespace enginetest
