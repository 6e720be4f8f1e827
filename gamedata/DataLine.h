#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace RV_GameSystem {

// The buffer a data line is read into: a longer line goes on as the next one.
constexpr int kDataLineBufferSize = 10000;
// The widest table (the weapons) has 146 columns; further fields of a line are ignored.
constexpr int kMaxDataFields = 160;
// A field keeps at most this many characters.
constexpr std::size_t kMaxFieldLength = 499;

// The fields of one line of a tab-separated data file. Columns the line lacks read as 0 and as empty text.
struct DataFields {
    int count = 0;
    std::array<std::string, kMaxDataFields> text;

    std::string_view Text(int column) const;
    // Integers as C's atoi reads them (a field that is no number is 0), floats as atof.
    std::int32_t Int(int column) const;
    float Float(int column) const;
};

// Splits the line on tabs, line feeds and carriage returns; runs of them count as one, so there are no empty
// fields. Returns the number of fields kept, 0 for a line without any.
int ParseDataLine(std::string_view line, DataFields& fields);

} // namespace RV_GameSystem
