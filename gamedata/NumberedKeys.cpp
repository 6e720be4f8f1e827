/*
 * Finds the numbered keys or sections a parsed file really holds, by walking its items once and
 * parsing the number out of each name. A map keyed by number sorts the matches and drops repeats.
 * The results point into the parser's own items, so they are usable only while those stay in
 * place.
 */
#include "gamedata/NumberedKeys.h"

#include <algorithm>
#include <map>
#include <optional>

namespace RV_GameSystem {
namespace {

// The largest 32-bit value, 2147483647, has ten digits; a longer name cannot match.
constexpr int kMaxDigits = 10;
constexpr int kDecimalBase = 10;

// The number that follows `prefix` in `name` when it is written as FromInt writes it and lies below `count`.
std::optional<std::int32_t> NumberAfter(std::u16string_view name, std::u16string_view prefix, std::int32_t count) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::u16string_view digits = name.substr(prefix.size());
    // A lone "0" is a number, but "03" is not, since a lookup would ask for "3".
    const bool leadingZero = digits.size() > 1 && digits.front() == u'0';
    if (digits.empty() || digits.size() > kMaxDigits || leadingZero ||
        !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    // Ten digits reach 9999999999, too much for 32 bits, so the range test is made on the 64-bit
    // value before narrowing.
    std::int64_t number = 0;
    for (const char16_t digit : digits) {
        number = number * kDecimalBase + (digit - u'0');
    }
    if (number >= count) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

template <class Item, class Items>
std::vector<Numbered<Item>> Collect(Items& items, std::u16string_view prefix, std::int32_t count) {
    // The first of one name in list order is the one a lookup by name finds.
    std::map<std::int32_t, Item*> found;
    for (Item& item : items) {
        if (const auto number = NumberAfter(item.name.Text(), prefix, count)) {
            // emplace leaves an existing number alone, which keeps the first item of a name.
            found.emplace(*number, &item);
        }
    }
    // Walking the map yields ascending numbers whatever the file's order: items 7, 0 and 3 come
    // out as 0, 3, 7.
    std::vector<Numbered<Item>> numbered;
    numbered.reserve(found.size());
    for (const auto& [number, item] : found) {
        numbered.push_back({number, item});
    }
    return numbered;
}

} // namespace

QN_Util::String NumberedName(const char* prefix, std::int32_t number) {
    return QN_Util::String(prefix) + QN_Util::String::FromInt(number);
}

std::vector<Numbered<QN_Util::ParserValue>> NumberedValues(QN_Util::ParserKey& section, std::u16string_view prefix,
                                                           std::int32_t count) {
    return Collect<QN_Util::ParserValue>(section.values, prefix, count);
}

std::vector<Numbered<QN_Util::ParserKey>> NumberedSections(QN_Util::ParserClass& file, std::u16string_view prefix,
                                                           std::int32_t count) {
    return Collect<QN_Util::ParserKey>(file.GetKeys(), prefix, count);
}

} // namespace RV_GameSystem
