/*
 * Reads values from the start of a command's argument, which may be null. The number readers write
 * to the caller's variable only after a successful scan, so a default set beforehand survives a
 * missing or unreadable argument.
 */
#include "shell/console/ConsoleArguments.h"

#include "util/ScanText.h"

#include <string_view>

namespace shell {

void ScanArgumentInt(const char* argument, std::int32_t& value) {
    if (argument == nullptr) {
        return;
    }
    std::size_t position = 0;
    if (const std::optional<std::int32_t> read = QN_Util::ScanDecimal(argument, position)) {
        value = *read;
    }
}

void ScanArgumentFloat(const char* argument, float& value) {
    if (argument == nullptr) {
        return;
    }
    if (const std::optional<float> read = QN_Util::ScanFloatIfAny(argument)) {
        value = *read;
    }
}

std::string FirstArgumentWord(const char* argument) {
    if (argument == nullptr) {
        return {};
    }
    // For "  map1 x" start stops at 2 and end at 6, which gives "map1"; text of spaces alone gives
    // an empty word.
    const std::string_view text(argument);
    std::size_t start = 0;
    while (start < text.size() && QN_Util::IsCSpace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !QN_Util::IsCSpace(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return std::string(text.substr(start, end - start));
}

const char* OnOffText(bool on) {
    return on ? "on" : "off";
}

} // namespace shell
