#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// One line of a tab-separated data file: every column present, "0" unless set.
class DataRow {
public:
    explicit DataRow(int columns) : fields_(static_cast<std::size_t>(columns), "0") {}

    DataRow& Set(int column, std::string_view text);
    DataRow& Set(int column, std::int32_t value);
    // Columns from `first` on, one value each.
    DataRow& SetRun(int first, std::initializer_list<std::int32_t> values);
    // Drops every column from `count` on, as a short line does.
    DataRow& Cut(int count);

    const std::vector<std::string>& Fields() const { return fields_; }

private:
    std::vector<std::string> fields_;
};

// Composes the game's tab-separated data files: heading lines as given, then one line per row, each ending in
// CR LF as Windows tools leave them. Nothing is checked, so fixtures can hold any line.
class DataTableWriter {
public:
    DataTableWriter& Line(std::string_view text);
    DataTableWriter& Row(const DataRow& row);
    DataTableWriter& Rows(const std::vector<DataRow>& rows);

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A database file: title, version line, heading, then the rows.
std::string DatabaseFile(std::string_view title, const std::vector<DataRow>& rows, std::int32_t version = 0);

} // namespace datakit
