/*
 * Scans numbers out of text independently of the process locale. Integers go through one
 * hand-written scanner that keeps just enough magnitude to show an overflow; ScanDecimal clamps
 * its result, while IsDecimalBeyond32Bits reports whether clamping was needed. Floats go to the C
 * library with a fixed locale.
 */
#include "util/ScanText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace QN_Util {
namespace {

// strtof follows the decimal point of the process locale; this one never changes.
locale_t CLocale() {
    // Made on the first call and kept for the rest of the run.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// The decimal integer as ScanDecimal reads it, its magnitude stopping just past the 32-bit range.
std::optional<std::int64_t> ScanWideDecimal(std::string_view text, std::size_t& position, std::size_t width) {
    std::size_t at = position;
    while (at < text.size() && IsCSpace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    // Compared with what is left, because `at + width` would wrap for the default width. With
    // width 3, "  -1234" is read as -12, as the sign counts but the blanks do not.
    const std::size_t end = width >= text.size() - at ? text.size() : at + width;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    // One past 2^31: enough to tell a value beyond either end of the 32-bit range.
    constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min()) + 1;
    std::int64_t magnitude = 0;
    while (at < end && text[at] >= '0' && text[at] <= '9') {
        // The cap keeps the product within 64 bits however many digits follow, and the loop still
        // consumes them all.
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kLimit);
        ++at;
    }
    // `position` is left untouched here, even if white space or a sign was passed.
    if (at == firstDigit) {
        return std::nullopt;
    }
    position = at;
    return negative ? -magnitude : magnitude;
}

} // namespace

std::optional<std::int32_t> ScanDecimal(std::string_view text, std::size_t& position, std::size_t width) {
    const std::optional<std::int64_t> value = ScanWideDecimal(text, position, width);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool IsDecimalBeyond32Bits(std::string_view text) {
    std::size_t position = 0;
    const std::optional<std::int64_t> value = ScanWideDecimal(text, position, std::string_view::npos);
    return value &&
           (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max());
}

float ScanFloat(const std::string& text) {
    return strtof_l(text.c_str(), nullptr, CLocale());
}

std::optional<float> ScanFloatIfAny(const std::string& text) {
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, CLocale());
    // An unmoved end pointer means that nothing was converted, which tells a missing number from a
    // written 0.
    if (end == text.c_str()) {
        return std::nullopt;
    }
    return value;
}

} // namespace QN_Util
