/*
 * Checks how strings are stored as chunks in a stream and read back. Expected and damaged chunks
 * are built by hand with Header, then compared with what the writer produces or fed to the reader
 * through memory streams. The cases cover padding, wide strings, buffers that are too small, and
 * chunks that are cut short or carry a bad version.
 */
#include "engine/core/stream/StringStream.h"

#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace enginetest {
namespace {

using namespace engine;

using StringStreamTest = StartedEngineTest;

// Builds the 12 bytes before a chunk's data: three 32-bit words, each with its lowest byte first.
// A length of 4 becomes 04 00 00 00.
std::string Header(std::uint32_t type, std::uint32_t length, std::uint32_t stamp = 0x0401FFFF) {
    std::string bytes;
    for (const std::uint32_t word : {type, length, stamp}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>(word >> shift));
        }
    }
    return bytes;
}

std::string ReadInto(const std::string& bytes, std::int32_t size) {
    Stream* stream = ReadingStream(bytes);
    // At least one byte is kept so that data() points at storage even for a size of 0. The filling
    // of 'x' makes a missing terminator show up in the result.
    std::string buffer(std::size_t(size > 0 ? size : 1), 'x');
    const char* read = StringStreamRead(buffer.data(), size, stream);
    StreamClose(stream, nullptr);
    return read != nullptr ? std::string(read) : "(failed)";
}

TEST_F(StringStreamTest, StringsAreStoredWithTheirTerminatorAndZerosToAMultipleOfFour) {
    EXPECT_EQ(StringStreamGetSize("abc"), 4);
    // Four characters and the terminator make 5 bytes, rounded up to 8. A null string is sized and
    // written like an empty one.
    EXPECT_EQ(StringStreamGetSize("abcd"), 8);
    EXPECT_EQ(StringStreamGetSize(nullptr), 4);
    EXPECT_EQ(WrittenBytes([](Stream* s) { StringStreamWrite("abc", s); }),
              Header(ChunkTypeString, 4) + std::string("abc\0", 4));
    EXPECT_EQ(WrittenBytes([](Stream* s) { StringStreamWrite("abcd", s); }),
              Header(ChunkTypeString, 8) + std::string("abcd\0\0\0\0", 8));
    EXPECT_EQ(WrittenBytes([](Stream* s) { StringStreamWrite(nullptr, s); }),
              Header(ChunkTypeString, 4) + std::string(4, '\0'));
}

TEST_F(StringStreamTest, ReadingPassesOverOtherChunksAndTakesWideStrings) {
    // Five characters of two bytes each fill the 10 bytes, with no terminator in the chunk, so the
    // reader has to add one.
    const std::string wide = Header(ChunkTypeWideString, 10) + std::string("g\0r\0a\0s\0s\0", 10);
    EXPECT_EQ(ReadInto(Header(0x7, 3) + "xyz" + wide, 32), "grass");
    const std::string bytes = Header(ChunkTypeString, 8) + std::string("abcd\0\0\0\0", 8);
    Stream* stream = ReadingStream(bytes);
    // With a null buffer the reader allocates the string. It outlives the stream and is released
    // with StringStreamFree.
    char* allocated = StringStreamRead(nullptr, 0, stream);
    StreamClose(stream, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "abcd");
    StringStreamFree(allocated);
}

TEST_F(StringStreamTest, ALongStringIsCutToTheBufferAndTheRestOfItsChunkSkipped) {
    const std::string name(200, 'n');
    const std::string bytes = WrittenBytes([&name](Stream* s) {
        StringStreamWrite(name.c_str(), s);
        StringStreamWrite("next", s);
    });
    Stream* stream = ReadingStream(bytes);
    char buffer[128];
    ASSERT_NE(StringStreamRead(buffer, sizeof(buffer), stream), nullptr);
    // A buffer of 128 holds 127 characters and the terminator. What remains of the chunk must be
    // passed over, or the next read would start inside it.
    EXPECT_EQ(std::string(buffer), name.substr(0, 127));
    ASSERT_NE(StringStreamRead(buffer, sizeof(buffer), stream), nullptr);
    EXPECT_STREQ(buffer, "next") << "the stream stays in step";
    StreamClose(stream, nullptr);
    EXPECT_EQ(ReadInto(Header(ChunkTypeString, 4) + "abcd", 32), "abcd") << "terminated even when the chunk is not";
}

TEST_F(StringStreamTest, BrokenChunksAreRefused) {
    EXPECT_EQ(ReadInto(Header(ChunkTypeString, 8) + "abc", 32), "(failed)") << "ends early";
    // Clears the error of the short chunk so that the next check sees the version error alone.
    PendingError();
    EXPECT_EQ(ReadInto(Header(ChunkTypeString, 4, 0x1234) + "abc", 32), "(failed)") << "an old version";
    EXPECT_EQ(PendingError(), ErrorBadVersion);
    EXPECT_EQ(ReadInto("", 32), "(failed)");
    const std::string huge = Header(ChunkTypeString, 0x7FFFFFF0) + "abc";
    Stream* stream = ReadingStream(huge);
    EXPECT_EQ(StringStreamRead(nullptr, 0, stream), nullptr) << "no allocation of what the chunk claims";
    StreamClose(stream, nullptr);
}

} // namespace
} // namespace enginetest
