#include "util/ScanText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace QN_Util {
namespace {

// strtof follows the decimal point of the process locale; this one never changes.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

std::optional<std::int32_t> ScanDecimal(std::string_view text, std::size_t& position, std::size_t width) {
    std::size_t at = position;
    while (at < text.size() && IsCSpace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    const std::size_t end = width >= text.size() - at ? text.size() : at + width;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    // The magnitude stops at 2^31: enough for the smallest 32-bit value and for clamping either way.
    constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    std::int64_t magnitude = 0;
    while (at < end && text[at] >= '0' && text[at] <= '9') {
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kLimit);
        ++at;
    }
    if (at == firstDigit) {
        return std::nullopt;
    }
    position = at;
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

float ScanFloat(const std::string& text) {
    return strtof_l(text.c_str(), nullptr, CLocale());
}

std::optional<float> ScanFloatIfAny(const std::string& text) {
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, CLocale());
    if (end == text.c_str()) {
        return std::nullopt;
    }
    return value;
}

} // namespace QN_Util
