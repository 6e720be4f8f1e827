/*
 * Checks an address text part by part in one pass, refusing it at the first part that breaks the
 * form.
 */
#include "screens/DottedAddress.h"

namespace screens {
namespace {

constexpr int kParts = 4;
constexpr std::size_t kMaxDigits = 3;
constexpr int kLargestPart = 255;

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

} // namespace

bool IsDottedAddress(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (parts < kParts) {
        // The last part runs to the end of the text, so a surplus part stays inside it: 4.5 in
        // last place fails the digit test at its dot.
        const std::size_t end = parts + 1 < kParts ? text.find('.', start) : text.size();
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view part = text.substr(start, end - start);
        // A leading zero is refused as the transport refuses it (it reads as octal elsewhere).
        if (part.empty() || part.size() > kMaxDigits || (part.size() > 1 && part[0] == '0')) {
            return false;
        }
        // At most three digits reach this point, so the value stays below 1000 and can't overflow.
        int value = 0;
        for (const char character : part) {
            if (!IsDigit(character)) {
                return false;
            }
            value = value * 10 + (character - '0');
        }
        if (value > kLargestPart) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return true;
}

} // namespace screens
