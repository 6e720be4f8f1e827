#pragma once

#include "util/ParserClass.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace RV_GameSystem {

// Definition files number their keys and sections ("GROUP_ID_" j, "BATTLE_" i) up to a count the file gives.
// Looking each number up in turn would let a count of two thousand million keep the loader busy for minutes, so
// these walk what the file holds instead and give the same answers in the same order.

// The name of key or section `number`: "GROUP_ID_" and 3 give "GROUP_ID_3".
QN_Util::String NumberedName(const char* prefix, std::int32_t number);

template <class Item>
struct Numbered {
    std::int32_t number;
    Item* item;
};

// The values of the section named `prefix` + a number below `count`, written as FromInt writes it, in
// ascending number; of two values of one name, the one GetValue finds.
std::vector<Numbered<QN_Util::ParserValue>> NumberedValues(QN_Util::ParserKey& section, std::u16string_view prefix,
                                                           std::int32_t count);
// The sections so named, in ascending number; of two of one name, the one SetKey selects.
std::vector<Numbered<QN_Util::ParserKey>> NumberedSections(QN_Util::ParserClass& file, std::u16string_view prefix,
                                                           std::int32_t count);

} // namespace RV_GameSystem
