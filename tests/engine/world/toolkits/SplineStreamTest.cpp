/*
 * Checks how splines are stored in chunk streams and files, from the exact bytes of a chunk to its
 * reading back. Tests build a spline from a simple formula, write it to a byte string and read
 * that string again, often after changing single words in it. Those changes rely on fixed offsets:
 * a 12-byte chunk header, a 32-byte name, the point count, the type and then the points.
 */
#include "engine/world/toolkits/Spline.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/core/support/VectorMatchers.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Stream words are stored low byte first, so expected bytes are built that way whatever the
// machine's own order.
std::string Word(std::uint32_t value) {
    std::string bytes(4, '\0');
    PutLittle32(reinterpret_cast<unsigned char*>(bytes.data()), value);
    return bytes;
}

class SplineStreamTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice(SplinePluginAttach)); }

    static Spline* Make(std::int32_t type, std::int32_t count, const char* name) {
        std::vector<Vector3> points;
        for (std::int32_t i = 0; i < count; ++i) {
            // Halves and quarters are exact in floating point, so points can be compared bit for
            // bit after a round trip.
            points.push_back({static_cast<float>(i), static_cast<float>(i * i) * 0.5f, -1.25f});
        }
        Spline* spline = SplineCreate(count, type, points.data());
        // The terminator is not copied, so a name may fill the field completely, but one longer
        // than 32 characters would run past it.
        std::memcpy(spline->name, name, std::strlen(name)); // up to all 32 bytes, the rest zero
        return spline;
    }

    static std::string Written(const Spline* spline) {
        return WrittenBytes([spline](Stream* stream) { EXPECT_EQ(SplineStreamWrite(spline, stream), spline); });
    }

    // Reads a spline chunk as SplineRead does, from a memory stream.
    static Spline* Read(const std::string& bytes) {
        Stream* stream = ReadingStream(bytes);
        Spline* spline = SplineStreamFindAndRead(stream);
        StreamClose(stream, nullptr);
        return spline;
    }

    // The string is taken by value, so the caller's good chunk stays intact for the next case.
    static std::string WithWord(std::string bytes, std::size_t at, std::uint32_t value) {
        return bytes.replace(at, 4, Word(value));
    }
};

TEST_F(SplineStreamTest, TheChunkHoldsTheNameTheCountTheTypeAndThePoints) {
    Spline* spline = Make(SplineTypeOpen, 4, "road");
    // The name, count and type take 32 + 4 + 4 = 40 bytes, and four points of three floats take
    // 48. The 88 in the chunk header leaves out the header's own 12 bytes.
    EXPECT_EQ(SplineStreamGetSize(spline), 40 + 48);
    std::string expected = Word(0xC) + Word(88) + Word(0x0401FFFF) + "road" + std::string(28, '\0') + Word(4) + Word(1);
    for (std::int32_t i = 0; i < 4; ++i) {
        for (const float value : {static_cast<float>(i), static_cast<float>(i * i) * 0.5f, -1.25f}) {
            expected += Word(std::bit_cast<std::uint32_t>(value));
        }
    }
    EXPECT_EQ(Written(spline), expected);
    SplineDestroy(spline);
}

TEST_F(SplineStreamTest, SplinesComeBackByteForByte) {
    for (Spline* spline : {Make(SplineTypeOpen, 13, "a name of exactly thirty-two ch."), Make(SplineTypeClosed, 1, ""),
                           Make(SplineTypeClosed, 7, "loop")}) {
        const std::string bytes = Written(spline);
        Spline* read = Read(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->type, spline->type);
        EXPECT_EQ(read->controlPointCount, spline->controlPointCount);
        // Compared as a block of fixed size, since the 32-character name has no terminator for a
        // string comparison to stop at.
        EXPECT_EQ(std::memcmp(read->name, spline->name, kSplineNameSize), 0);
        for (std::int32_t i = 0; i < spline->controlPointCount; ++i) {
            EXPECT_THAT(SplineControlPoints(read)[i], VectorEq(SplineControlPoints(spline)[i]));
        }
        EXPECT_EQ(Written(read), bytes);
        SplineDestroy(read);
        SplineDestroy(spline);
    }
}

TEST_F(SplineStreamTest, SplineFilesAreWrittenAndReadByName) {
    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inside(folder.Path());
    Spline* spline = Make(SplineTypeClosed, 5, "patrol");
    EXPECT_EQ(SplineWrite(spline, "Patrol.spl"), 1);
    // The name differs from the written one in case only, and must still find the file.
    Spline* read = SplineRead("PATROL.SPL");
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "patrol");
    EXPECT_THAT(read->userPoints[4], VectorEq(spline->userPoints[4]));
    SplineDestroy(read);

    EXPECT_EQ(SplineRead("missing.spl"), nullptr);
    EXPECT_EQ(SplineWrite(spline, "..\\outside.spl"), 0) << "no file outside the folder";
    PendingError();
    std::string old = Written(spline);
    // Offset 8 is the third word of the chunk header, the version, after the chunk type and the
    // length.
    old = WithWord(old, 8, 0x2FFFF);
    folder.WriteFile("old.spl", old);
    EXPECT_EQ(SplineRead("old.spl"), nullptr);
    EXPECT_EQ(PendingError(), ErrorBadVersion);
    SplineDestroy(spline);
}

TEST_F(SplineStreamTest, ABrokenChunkIsRefused) {
    Spline* spline = Make(SplineTypeOpen, 6, "path");
    const std::string good = Written(spline);
    SplineDestroy(spline);
    const std::size_t lengthAt = 4;
    const std::size_t countAt = 12 + 32;
    const std::size_t typeAt = countAt + 4;
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t code;
    };
    // The first case keeps 28 bytes after the header, fewer than the 40 before the points. Seven
    // points need 40 + 84 = 124 bytes where the chunk has 112. A count of 0x7FFFFFFF times 12
    // overflows 32 bits, so a size computed that way could look small enough. In the last case the
    // length and the count agree on 1000 points, so only the end of the data reveals that they are
    // absent.
    const std::vector<Case> cases = {
        {"a chunk shorter than its head", WithWord(good.substr(0, 40), lengthAt, 28), ErrorShortRead},
        {"three points for an open spline", WithWord(good, countAt, 3), ErrorMissingArgument},
        {"no points for a closed one", WithWord(WithWord(good, typeAt, 2), countAt, 0), ErrorMissingArgument},
        {"a negative count", WithWord(good, countAt, 0xFFFFFFF0u), ErrorMissingArgument},
        {"more points than the chunk holds", WithWord(good, countAt, 7), ErrorShortRead},
        {"a count no chunk could hold", WithWord(good, countAt, 0x7FFFFFFF), ErrorShortRead},
        {"an unknown type", WithWord(good, typeAt, 3), SplineErrorBadType},
        {"points cut short", good.substr(0, good.size() - 5), ErrorEndOfData},
        {"a length beyond the data", WithWord(WithWord(good, lengthAt, 40 + 12 * 1000), countAt, 1000), ErrorEndOfData},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.bytes), nullptr) << c.what;
        EXPECT_EQ(PendingError(), c.code) << c.what;
    }
}

TEST_F(SplineStreamTest, RoomLeftInTheChunkIsPassedOver) {
    Spline* spline = Make(SplineTypeOpen, 4, "first");
    Spline* next = Make(SplineTypeClosed, 2, "second");
    const std::string roomy = Written(spline) + "spare bytes!";
    // The length grows from 88 to 100 to take in the 12 spare bytes, so the reader has to skip
    // them to leave the stream at the second chunk. Otherwise the next search would take them for
    // a chunk header.
    const std::string bytes = WithWord(roomy, 4, 88 + 12) + Written(next);
    Stream* stream = ReadingStream(bytes);
    std::uint32_t length = 0;
    ASSERT_EQ(StreamFindChunk(stream, ChunkTypeSpline, &length, nullptr), 1);
    Spline* first = SplineStreamRead(stream, length);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(StreamFindChunk(stream, ChunkTypeSpline, &length, nullptr), 1);
    Spline* second = SplineStreamRead(stream, length);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->name, "second");
    StreamClose(stream, nullptr);
    for (Spline* done : {spline, next, first, second}) {
        SplineDestroy(done);
    }
}

} // namespace
} // namespace enginetest
