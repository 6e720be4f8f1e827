/*
 * Turns one environment variable into the time-out the transport tests use, and builds their
 * waiting on it. LinkTimeoutMs reads the variable afresh on each call, ReportBound multiplies its
 * answer, and StepUntil takes whatever bound its caller passes.
 */
#include "tests/net/support/LinkTimeout.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace nettest {
namespace {

constexpr std::uint32_t kDefaultTimeoutMs = 2000;
constexpr std::uint32_t kLongestTimeoutMs = 600000;
constexpr std::uint32_t kReportTimeouts = 20;

} // namespace

std::uint32_t LinkTimeoutMs() {
    const char* text = std::getenv("TAVO_NET_TIMEOUT_MS");
    if (text == nullptr) {
        return kDefaultTimeoutMs;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Text with no digits, trailing characters, zero or more than 600000 is refused: "2000ms"
    // stops at the m, so *end is not the terminator.
    if (end == text || *end != '\0' || value == 0 || value > kLongestTimeoutMs) {
        // A run given a time-out it cannot use says so rather than testing with another.
        std::fprintf(stderr, "TAVO_NET_TIMEOUT_MS is a whole number of milliseconds from 1 to %u, not \"%s\"\n",
                     kLongestTimeoutMs, text);
        std::exit(2);
    }
    return static_cast<std::uint32_t>(value);
}

std::chrono::milliseconds ReportBound() {
    // At most 20 * 600000 = 12000000, which fits 32 bits.
    return std::chrono::milliseconds(kReportTimeouts * LinkTimeoutMs());
}

bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        step();
        if (done()) {
            return true;
        }
        // The clock is read after `done`, so even a zero bound gives one step and one check.
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace nettest
