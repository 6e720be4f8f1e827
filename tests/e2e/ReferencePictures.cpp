/*
 * Judges a capture pixel by pixel against its stored reference, tolerating a small share of
 * differing pixels and otherwise keeping the capture and failing the test; in recording mode it
 * only copies the capture over the reference.
 */
#include "tests/e2e/ReferencePictures.h"

#include "tests/e2e/GameProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

// A channel this far off counts the pixel as different; at most this many per million pixels may be.
constexpr int kChannelTolerance = 24;
// A capture of 800,000 pixels, for example, passes with 400 of them different and fails with 401.
constexpr std::size_t kDifferentPerMillion = 500;

bool Recording() {
    const char* value = std::getenv("TAVO_RECORD_REFERENCES");
    return value != nullptr && std::string(value) == "1";
}

} // namespace

void ExpectLikeTheReference(const std::string& capturedPath, const std::string& referenceName) {
    const std::filesystem::path reference = std::filesystem::path(TAVO_REFERENCE_DIR) / referenceName;
    if (Recording()) {
        // Without overwrite_existing the copy would throw as soon as the reference exists.
        std::filesystem::copy_file(capturedPath, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    const Pixels expected = ReadPng(reference.string());
    const Pixels actual = ReadPng(capturedPath);
    ASSERT_FALSE(expected.empty()) << "no reference picture " << reference;
    ASSERT_FALSE(actual.empty()) << "no capture " << capturedPath;
    std::size_t different = 0;
    std::size_t first = 0;
    for (std::size_t at = 0; at < actual.size(); ++at) {
        // The count rises only for a pixel that is off, and its value before the rise is 0 just
        // once, so `first` keeps the earliest difference.
        if (!Near(actual[at], expected[at], kChannelTolerance) && different++ == 0) {
            first = at;
        }
    }
    // Multiplying both sides keeps the comparison in whole numbers, with no share rounded down by
    // a division.
    if (different * 1'000'000 <= actual.size() * kDifferentPerMillion) {
        return;
    }
    const std::filesystem::path kept = std::filesystem::current_path() / "differences" / referenceName;
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::copy_file(capturedPath, kept, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << referenceName << ": " << different << " pixels differ from the reference, the first at ("
                  << first % kWidth << ", " << first / kWidth << "): " << Hex(actual[first]) << " for "
                  << Hex(expected[first]) << "; the capture is kept as " << kept;
}

} // namespace e2e
