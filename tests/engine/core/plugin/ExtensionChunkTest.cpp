/*
 * Checks how plugin data is stored in an atomic's extension chunk and read back, including damaged
 * input. The helpers build the expected or faulty bytes by hand: LittleInt and plain strings make
 * payloads, SubChunk puts a plugin's header before one, and AtomicChunk wraps the result in a
 * whole atomic. The fixture's Read turns such bytes into an atomic and records how far the stream
 * advanced, which shows whether a reader stopped at the right place. Plugins are attached while
 * the engine starts, because registration is refused once it is open.
 */
#include "engine/core/plugin/PluginRegistryStream.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "tests/engine/core/support/AtomicTestPlugins.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace enginetest {
namespace {

using namespace engine;

// A plugin whose writer writes less than it announced.
constexpr std::uint32_t kShortWriterPlugin = 0x124;

// Returns StreamWrite's own result, so the shortfall shows only in the number of bytes: 2 written
// against the 4 that AnnounceFour promises.
Stream* WriteTooLittle(Stream* stream, std::uint32_t, const void*, std::int32_t, std::int32_t) {
    return StreamWrite(stream, "ab", 2);
}

std::int32_t AnnounceFour(const void*, std::int32_t, std::int32_t) {
    return 4;
}

// A 12-byte chunk header followed by the payload, with the payload's true size in the header.
std::string SubChunk(std::uint32_t pluginId, const std::string& bytes) {
    return WrittenBytes([&](Stream* stream) {
               StreamWriteChunkHeader(stream, pluginId, static_cast<std::uint32_t>(bytes.size()), kLibraryVersion,
                                      kLibraryBuild);
           }) +
           bytes;
}

// An atomic chunk whose extension holds `contents`, of which the extension header claims `length` bytes.
std::string AtomicChunk(const std::string& contents, std::uint32_t length) {
    // `length` may differ from the size of `contents`, which lets a test build an extension that
    // lies about its size. The outer size of 32 + length counts the struct header (12), its two
    // integers (8) and the extension header (12), but not the atomic's own header.
    return WrittenBytes([&](Stream* stream) {
        const std::int32_t fields[2] = {3, 1};
        StreamWriteChunkHeader(stream, kAtomicChunkType, 32 + length, kLibraryVersion, kLibraryBuild);
        StreamWriteChunkHeader(stream, ChunkTypeStruct, 8, kLibraryVersion, kLibraryBuild);
        StreamWriteInt32s(stream, fields, sizeof fields);
        StreamWriteChunkHeader(stream, ChunkTypeExtension, length, kLibraryVersion, kLibraryBuild);
        StreamWrite(stream, contents.data(), static_cast<std::uint32_t>(contents.size()));
    });
}

std::string AtomicChunk(const std::string& contents) {
    return AtomicChunk(contents, static_cast<std::uint32_t>(contents.size()));
}

// Goes through the stream's integer writer, so the bytes have the same order as those of a real
// plugin. The 4 is a size in bytes, not a count.
std::string LittleInt(std::int32_t value) {
    return WrittenBytes([&](Stream* stream) { StreamWriteInt32s(stream, &value, 4); });
}

class ExtensionChunkTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice(AttachAtomicTestPlugins)); }
    void TearDown() override {
        if (atomic_ != nullptr) {
            AtomicDestroy(atomic_);
        }
    }

    // Reads one atomic from `bytes`; the stream's position is kept in passed_.
    Atomic* Read(const std::string& bytes) {
        // The position has to be saved before the stream is closed. A failed read leaves atomic_
        // null, and TearDown destroys only the latest atomic, so a test should read successfully
        // no more than once.
        Stream* stream = ReadingStream(bytes);
        atomic_ = AtomicStreamRead(stream);
        passed_ = stream->bytesPassed;
        StreamClose(stream, nullptr);
        return atomic_;
    }

    // These look into the atomic's plugin blocks, so they are for use after a successful Read.
    std::int32_t Number() const { return AtomicNumber(atomic_); }
    const char* NameText() const { return AtomicNameOf(atomic_).text; }
    std::int32_t AlwaysRan() const { return AtomicAlwaysRan(atomic_); }

    Atomic* atomic_ = nullptr;
    std::uint64_t passed_ = 0;
};

// The blocks follow the Atomic itself in the order number, name, always, with 8, 16 and 8 bytes:
// 32 more than sizeof(Atomic).
TEST_F(ExtensionChunkTest, PluginsGetTheirBlocksInsideEveryAtomic) {
    const auto base = static_cast<std::int32_t>(sizeof(Atomic));
    EXPECT_EQ(AtomicGetPluginOffset(kNumberPlugin), base);
    EXPECT_EQ(AtomicGetPluginOffset(kNamePlugin), base + 8);
    EXPECT_EQ(AtomicGetPluginOffset(kAlwaysPlugin), base + 8 + 16);
    EXPECT_EQ(AtomicObjectSize(), base + 8 + 16 + 8);
    EXPECT_EQ(AtomicRegisterPlugin(4, 0x130, nullptr, nullptr, nullptr), -1) << "the engine is open";
    EXPECT_EQ(PendingError(), ErrorRegistryClosed);
}

TEST_F(ExtensionChunkTest, AnObjectWithoutPluginDataWritesAnEmptyExtension) {
    Atomic* atomic = AtomicCreate();
    const std::string bytes = WrittenBytes([&](Stream* stream) { AtomicStreamWrite(atomic, stream); });
    AtomicDestroy(atomic);
    ASSERT_EQ(bytes.size(), 12u + 12 + 8 + 12);
    // The extension header starts at 12 + 12 + 8 = 32, after the atomic header, the struct header
    // and the struct. The explicit length of 12 is needed because the text contains zero bytes.
    EXPECT_EQ(bytes.substr(32), std::string("\x03\0\0\0\0\0\0\0\xFF\xFF\x01\x04", 12));
}

TEST_F(ExtensionChunkTest, PluginDataTravelsInSubChunks) {
    Atomic* atomic = AtomicCreate();
    AtomicNumber(atomic) = 22005;
    std::strcpy(AtomicNameOf(atomic).text, "Turret");
    atomic->frameIndex = 2;
    atomic->flags = 1;
    const std::string bytes = WrittenBytes([&](Stream* stream) { AtomicStreamWrite(atomic, stream); });
    AtomicDestroy(atomic);
    // AtomicChunk writes a frame index of 3; the first struct field begins at byte 12 + 12 = 24,
    // so those four bytes are replaced by the 2 set above.
    EXPECT_EQ(bytes, AtomicChunk(SubChunk(kNumberPlugin, LittleInt(22005)) + SubChunk(kNamePlugin, "Turret"))
                         .replace(24, 4, LittleInt(2)));

    ASSERT_NE(Read(bytes), nullptr);
    EXPECT_EQ(atomic_->frameIndex, 2);
    EXPECT_EQ(Number(), 22005);
    EXPECT_STREQ(NameText(), "Turret");
    EXPECT_EQ(AlwaysRan(), 1);
    EXPECT_EQ(passed_, bytes.size());
}

TEST_F(ExtensionChunkTest, AnUnknownSubChunkIsPassedOverAndTheAlwaysCallbacksStillRun) {
    // The unknown sub-chunk comes first, so the number is found only if exactly its 5 payload
    // bytes are passed over. The trailing "next" lies outside the atomic and accounts for the 4
    // bytes left unread.
    const std::string bytes = AtomicChunk(SubChunk(0x999, "hello") + SubChunk(kNumberPlugin, LittleInt(7))) + "next";
    ASSERT_NE(Read(bytes), nullptr);
    EXPECT_EQ(Number(), 7);
    EXPECT_EQ(AlwaysRan(), 1);
    EXPECT_EQ(passed_, bytes.size() - 4);
}

// The number takes 4 of the 8 payload bytes. The rest must be skipped, or "pad!" would be taken
// for the start of the next header and the name would be lost.
TEST_F(ExtensionChunkTest, AReaderThatStopsEarlyLeavesTheStreamAtTheSubChunksEnd) {
    const std::string bytes =
        AtomicChunk(SubChunk(kNumberPlugin, LittleInt(9) + "pad!") + SubChunk(kNamePlugin, "Hull")) + "next";
    ASSERT_NE(Read(bytes), nullptr);
    EXPECT_EQ(Number(), 9);
    EXPECT_STREQ(NameText(), "Hull");
    EXPECT_EQ(passed_, bytes.size() - 4);
}

// The greedy plugin's sub-chunk holds just 3 bytes, and reading on would consume the header of the
// name that follows.
TEST_F(ExtensionChunkTest, AReaderThatPassesItsSubChunksEndFailsTheRead) {
    const std::string bytes = AtomicChunk(SubChunk(kGreedyPlugin, "abc") + SubChunk(kNamePlugin, "Hull"));
    EXPECT_EQ(Read(bytes), nullptr);
    EXPECT_NE(PendingError(), ErrorNone);
}

TEST_F(ExtensionChunkTest, ASubChunkLongerThanItsExtensionFailsWithoutEatingWhatFollows) {
    // The header claims 100 bytes, yet only the 4 of "Hull" remain in the extension. A second
    // atomic follows so that there is something to eat by mistake.
    const std::string header = WrittenBytes(
        [](Stream* stream) { StreamWriteChunkHeader(stream, kNamePlugin, 100, kLibraryVersion, kLibraryBuild); });
    const std::string first = AtomicChunk(header + "Hull");
    const std::string bytes = first + AtomicChunk(SubChunk(kNumberPlugin, LittleInt(5)));
    EXPECT_EQ(Read(bytes), nullptr);
    EXPECT_NE(PendingError(), ErrorNone);
    EXPECT_LE(passed_, first.size()) << "the following atomic is untouched";

    // The contents are 12 + 4 = 16 bytes and the extension header claims 30, so the stream ends 14
    // bytes before the claimed end.
    const std::string truncated = AtomicChunk(SubChunk(kNumberPlugin, LittleInt(5)), 30);
    EXPECT_EQ(Read(truncated), nullptr) << "an extension that ends inside a sub-chunk header";
    PendingError();
}

TEST_F(ExtensionChunkTest, ReadingFailsWithoutAnExtension) {
    std::string bytes = AtomicChunk("");
    // Keeps the atomic header, struct header and struct (12 + 12 + 8) and drops the extension
    // header.
    bytes.resize(32);
    EXPECT_EQ(Read(bytes), nullptr);
    EXPECT_NE(PendingError(), ErrorNone);
}

TEST_F(ExtensionChunkTest, SkippingPassesOverTheWholeExtension) {
    // Dropping the first 32 bytes leaves the stream at the extension header, where skipping has to
    // begin.
    const std::string extension =
        AtomicChunk(SubChunk(kNumberPlugin, LittleInt(5)) + SubChunk(0x999, "x")).substr(32) + "next";
    Stream* stream = ReadingStream(extension);
    // Skipping needs no atomic: any address will do as the object, and getting it back signals
    // success.
    int anything = 0;
    EXPECT_EQ(PluginRegistrySkipDataChunks(&anything, stream), &anything);
    char next[4];
    EXPECT_EQ(StreamRead(stream, next, 4), 4u);
    EXPECT_EQ(std::string(next, 4), "next");
    StreamClose(stream, nullptr);
}

class ShortWriterTest : public ExtensionChunkTest {
protected:
    // Replaces the base SetUp rather than calling it, as the extra plugin must be registered in
    // the same start-up callback as the others.
    void SetUp() override {
        ASSERT_TRUE(StartEngineOnScriptedDevice([] {
            return AttachAtomicTestPlugins() &&
                   AtomicRegisterPlugin(4, kShortWriterPlugin, nullptr, nullptr, nullptr) >= 0 &&
                   AtomicRegisterPluginStream(kShortWriterPlugin, nullptr, WriteTooLittle, AnnounceFour) >= 0;
        }));
    }
};

TEST_F(ShortWriterTest, AWriterThatWritesLessThanItAnnouncedFailsTheWrite) {
    Atomic* atomic = AtomicCreate();
    // The expectation sits inside the callback because the write's result is available only there;
    // the bytes produced are of no interest.
    WrittenBytes([&](Stream* stream) { EXPECT_EQ(AtomicStreamWrite(atomic, stream), nullptr); });
    EXPECT_EQ(PendingError(), ErrorShortWrite);
    AtomicDestroy(atomic);
}

} // namespace
} // namespace enginetest
