/*
 * Sorts a value text by its first character that is not white space: a double quote fills the
 * text, an angle bracket the vector, anything else the number fields. The fields of the other
 * forms keep what they held, so a reused value would mix two readings.
 */
#include "util/ParserValue.h"

#include "util/ScanText.h"

#include <string_view>

namespace QN_Util {
namespace {

// The next run of characters without white space from `at`, which moves past it.
String NextToken(std::u16string_view text, std::size_t& at) {
    const std::size_t start = SkipCSpace(text, at);
    at = start;
    while (at < text.size() && !IsCSpace(text[at])) {
        ++at;
    }
    return String(std::u16string(text.substr(start, at - start)));
}

} // namespace

void ParserValue::SetText(const String& valueName, const String& valueText) {
    name = valueName;
    const std::u16string_view value = valueText.Text();
    std::size_t at = SkipCSpace(value, 0);
    if (at < value.size() && value[at] == u'"') {
        const std::u16string_view quoted = value.substr(at + 1);
        text = String(std::u16string(quoted.substr(0, quoted.find(u'"'))));
    } else if (at < value.size() && value[at] == u'<') {
        ++at;
        // Each call moves `at` past its token, so the order matters. "<4 5 6>" splits into "4",
        // "5" and "6>"; a missing number gives an empty token.
        vector.x = NextToken(value, at).ToFloat();
        vector.y = NextToken(value, at).ToFloat();
        vector.z = NextToken(value, at).ToFloat();
    } else {
        intValue = valueText.ToInt();
        beyond32Bits = IsDecimalBeyond32Bits(valueText.ToChars());
        floatValue = valueText.ToFloat();
        hasNumber = intValue != 0;
    }
}

} // namespace QN_Util
