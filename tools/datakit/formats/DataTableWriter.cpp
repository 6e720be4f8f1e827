/*
 * Builds tab-separated text in memory: DataRow holds the fields of a line, and DataTableWriter
 * joins them and appends each line in call order.
 */
#include "tools/datakit/formats/DataTableWriter.h"

namespace datakit {

DataRow& DataRow::Set(int column, std::string_view text) {
    // Setting a column past the end widens the row and fills the gap with "0": column 4 on a
    // 2-column row adds columns 2 to 4. The column must not be negative.
    if (column >= static_cast<int>(fields_.size())) {
        fields_.resize(static_cast<std::size_t>(column) + 1, "0");
    }
    fields_[static_cast<std::size_t>(column)] = std::string(text);
    return *this;
}

DataRow& DataRow::Set(int column, std::int32_t value) {
    return Set(column, std::to_string(value));
}

DataRow& DataRow::SetRun(int first, std::initializer_list<std::int32_t> values) {
    for (const std::int32_t value : values) {
        Set(first++, value);
    }
    return *this;
}

DataRow& DataRow::Cut(int count) {
    // A count above the present length adds empty fields, not "0".
    fields_.resize(static_cast<std::size_t>(count));
    return *this;
}

DataTableWriter& DataTableWriter::Line(std::string_view text) {
    bytes_ += text;
    bytes_ += "\r\n";
    return *this;
}

DataTableWriter& DataTableWriter::Row(const DataRow& row) {
    std::string line;
    for (std::size_t column = 0; column < row.Fields().size(); ++column) {
        // The tab goes before every field but the first, so no line gains a trailing tab; a row
        // without fields becomes a bare line ending.
        line += (column == 0 ? "" : "\t") + row.Fields()[column];
    }
    return Line(line);
}

DataTableWriter& DataTableWriter::Rows(const std::vector<DataRow>& rows) {
    for (const DataRow& row : rows) {
        Row(row);
    }
    return *this;
}

std::string DatabaseFile(std::string_view title, const std::vector<DataRow>& rows, std::int32_t version) {
    DataTableWriter writer;
    writer.Line(title).Line(std::to_string(version) + "\tversion").Line("Name\tValues");
    return writer.Rows(rows).Bytes();
}

} // namespace datakit
