/*
 * Cuts a line into fields and turns them into numbers on request. The number readers go through
 * Text, so its bounds check is what makes a missing column read as 0.
 */
#include "gamedata/DataLine.h"

#include "util/ScanText.h"

namespace RV_GameSystem {

std::string_view DataFields::Text(int column) const {
    return column >= 0 && column < count ? std::string_view(text[static_cast<std::size_t>(column)])
                                         : std::string_view();
}

std::int32_t DataFields::Int(int column) const {
    std::size_t position = 0;
    return QN_Util::ScanDecimal(Text(column), position).value_or(0);
}

float DataFields::Float(int column) const {
    return QN_Util::ScanFloat(std::string(Text(column)));
}

int ParseDataLine(std::string_view line, DataFields& fields) {
    constexpr std::string_view kSeparators = "\t\n\r";
    // Only the count is reset: texts of an earlier line stay in the array, hidden by the check in
    // Text.
    fields.count = 0;
    std::size_t start = line.find_first_not_of(kSeparators);
    while (start != std::string_view::npos && fields.count < kMaxDataFields) {
        const std::size_t end = line.find_first_of(kSeparators, start);
        const std::string_view field = line.substr(start, end == std::string_view::npos ? end : end - start);
        fields.text[static_cast<std::size_t>(fields.count++)] = std::string(field.substr(0, kMaxFieldLength));
        // Skipping the whole run of separators means a blank cell shifts the later columns left by
        // one.
        start = end == std::string_view::npos ? end : line.find_first_not_of(kSeparators, end);
    }
    return fields.count;
}

} // namespace RV_GameSystem
