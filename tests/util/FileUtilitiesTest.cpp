#include "util/FileUtilities.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace QN_Util {
namespace {

// A file that takes only `firstWriteBytes` on its first write and everything afterwards, as a full disk that
// frees up would; unbuffered, so that every fwrite reaches it.
class ShortFirstWrite {
public:
    // Then `failingWrites` writes that take nothing.
    explicit ShortFirstWrite(std::size_t firstWriteBytes, int failingWrites = 0)
        : firstWriteBytes_(firstWriteBytes), failingWrites_(failingWrites) {}

    std::FILE* Open() {
        std::FILE* file = fopencookie(this, "w", {nullptr, &Write, nullptr, nullptr});
        std::setvbuf(file, nullptr, _IONBF, 0);
        return file;
    }

    const std::string& Written() const { return written_; }

private:
    static ssize_t Write(void* cookie, const char* bytes, std::size_t size) {
        auto* self = static_cast<ShortFirstWrite*>(cookie);
        ++self->calls_;
        std::size_t taken = size;
        if (self->calls_ == 1) {
            taken = std::min(size, self->firstWriteBytes_);
        } else if (self->calls_ <= 1 + self->failingWrites_) {
            taken = 0;
        }
        self->written_.append(bytes, taken);
        return static_cast<ssize_t>(taken);
    }

    std::size_t firstWriteBytes_;
    int failingWrites_;
    int calls_ = 0;
    std::string written_;
};

TEST(FileUtilitiesTest, AMissingFileShowsOneBoxAndGivesNull) {
    testsupport::FixtureFolder fixture;
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(OpenFileRetry("Data\\Base\\missing.txt", "r"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[TAVO Application Error] Unable to open Data\\Base\\missing.txt\n");
}

TEST(FileUtilitiesTest, AnExistingFileOpensWithoutABox) {
    testsupport::FixtureFolder fixture;
    fixture.WriteFile("data/base/units.txt", "x");
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    ::testing::internal::CaptureStderr();
    EXPECT_NE(OpenFileRetry("Data\\Base\\UNITS.txt", "r"), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(FileUtilitiesTest, MessagesFromLongPathsAreCut) {
    const std::string path(4000, 'p');
    const std::string message = FileMessage("Unable to open ", path);
    EXPECT_EQ(message.size(), kFileMessageLength);
    EXPECT_EQ(message.substr(0, 16), "Unable to open p");
}

TEST(FileUtilitiesTest, AShortWriteIsFinishedWithoutWritingAnyItemTwice) {
    ShortFirstWrite sink{8};
    std::FILE* file = sink.Open();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WriteFileRetry("AAAABBBBCCCCDDDD", 4, 4, file, "x.bin"), 4u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::fclose(file);
    EXPECT_EQ(sink.Written(), "AAAABBBBCCCCDDDD");
}

TEST(FileUtilitiesTest, AWriteStillShortAfterThreeTriesIsReportedWithTheTotal) {
    ShortFirstWrite sink{4, 5};
    std::FILE* file = sink.Open();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WriteFileRetry("AAAABBBBCCCCDDDD", 4, 4, file, "Saves\\battle.sav"), 1u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[TAVO Application Error] Unable to write to Saves\\battle.sav\n");
    std::fclose(file);
    EXPECT_EQ(sink.Written(), "AAAA");
}

TEST(FileUtilitiesTest, LengthLeavesTheFileAtItsStart) {
    testsupport::FixtureFolder fixture;
    fixture.WriteFile("a.bin", "0123456789");
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    const platform::fs::FilePtr file = OpenFileRetry("a.bin", "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file.get(), 7, SEEK_SET);
    EXPECT_EQ(GetOpenFileLength(file.get()), 10);
    EXPECT_EQ(std::ftell(file.get()), 0);
}

TEST(FileUtilitiesTest, DotExtensionAndEngineLength) {
    char buffer[8];
    MakeDotExtension(buffer, sizeof buffer, "bmp");
    EXPECT_STREQ(buffer, ".bmp");
    MakeDotExtension(buffer, sizeof buffer, "muchtoolong");
    EXPECT_STREQ(buffer, ".muchto");
    EXPECT_EQ(EngineStringLength("Tahoma"), 6);
    EXPECT_EQ(EngineStringLength(""), 0);
}

} // namespace
} // namespace QN_Util
