/*
 * Counts lines and sums bytes in files through C stdio. Both line counters pull text through
 * ReadTextLine until it returns 0, then rewind, so a caller can count first and read the same open
 * file afterwards. FileWordSum opens its file by name, in binary, and works on 4-byte words
 * instead of lines.
 */
#include "util/TextLines.h"

#include "util/FileUtilities.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace QN_Util {

namespace {

constexpr int kLineBufferSize = 10000;
constexpr int kHeadingLines = 3;
constexpr char kSectionStart = '&';
constexpr char kSectionEnd = '#';
constexpr std::int32_t kWordSumFactor = 41;
constexpr std::int32_t kWordSumDivisor = 20;

} // namespace

int ReadTextLine(char* buffer, int size, std::FILE* file) {
    if (size <= 0) {
        return 0;
    }
    if (std::fgets(buffer, size, file) == nullptr) {
        // At the end of the file fgets leaves the buffer as it was, so it is emptied here;
        // otherwise the previous line would still show.
        buffer[0] = '\0';
        return 0;
    }
    auto length = static_cast<int>(std::strlen(buffer));
    // "ab\r\n" has length 4 and becomes "ab\n" with length 3.
    if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
        buffer[length - 2] = '\n';
        buffer[--length] = '\0';
    }
    return length;
}

int CountDataLines(std::FILE* file) {
    std::vector<char> line(kLineBufferSize);
    for (int heading = 0; heading < kHeadingLines; ++heading) {
        ReadTextLine(line.data(), kLineBufferSize, file);
    }
    int count = 0;
    while (ReadTextLine(line.data(), kLineBufferSize, file) != 0) {
        ++count;
    }
    std::rewind(file);
    return count;
}

int CountSectionLines(std::FILE* file) {
    std::vector<char> line(kLineBufferSize);
    // The length is tested before the first character. With no "&" line this runs to the end of
    // the file, and the count stays 0.
    while (ReadTextLine(line.data(), kLineBufferSize, file) != 0 && line[0] != kSectionStart) {
    }
    int count = 0;
    while (ReadTextLine(line.data(), kLineBufferSize, file) != 0 && line[0] != kSectionEnd) {
        ++count;
    }
    std::rewind(file);
    return count;
}

int FileWordSum(std::string_view name) {
    const platform::fs::FilePtr file = OpenFileRetry(name, "rb");
    if (!file) {
        return 0;
    }
    std::int32_t sum = 0;
    unsigned char word[4];
    while (std::fread(word, 1, sizeof word, file.get()) == sizeof word) {
        // Signed bytes: 0xFF counts as -1. The bytes 1, 82, 3, 4 add 3 + 82 / 41 + 1 * 41 + 4 =
        // 50, and a file of just that word gives 50 / 20 = 2.
        const auto b0 = static_cast<std::int8_t>(word[0]);
        const auto b1 = static_cast<std::int8_t>(word[1]);
        const auto b2 = static_cast<std::int8_t>(word[2]);
        const auto b3 = static_cast<std::int8_t>(word[3]);
        // Wraps as the 32-bit sum it has always been; unsigned arithmetic keeps that defined.
        sum =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) +
                                      static_cast<std::uint32_t>(b2 + b1 / kWordSumFactor + b0 * kWordSumFactor + b3));
    }
    return sum / kWordSumDivisor;
}

} // namespace QN_Util
