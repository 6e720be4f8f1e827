/*
 * Opens one table file and hands out its lines, split into fields, through a single buffer that
 * each read overwrites. A read of length 0 means that nothing is left, which is also what a file
 * that did not open gives.
 */
#include "gamedata/DataFile.h"

#include "util/ErrorBox.h"
#include "util/FileUtilities.h"
#include "util/TextLines.h"

namespace RV_GameSystem {

DataFile::DataFile(std::string_view fileName)
    : path_(std::string(kDataFolder) + std::string(fileName)), buffer_(kDataLineBufferSize) {
    file_ = QN_Util::OpenFileRetry(path_, "r");
}

int DataFile::ReadLine() {
    return file_ ? QN_Util::ReadTextLine(buffer_.data(), kDataLineBufferSize, file_.get()) : 0;
}

void DataFile::SkipLine() {
    ReadLine();
}

void DataFile::CheckVersion(const char* message) {
    DataFields fields;
    ParseDataLine(std::string_view(buffer_.data(), static_cast<std::size_t>(ReadLine())), fields);
    // A missing first field also reads as 0 and passes. A mismatch is only reported, and reading
    // can go on after it.
    if (fields.Int(0) != 0) {
        QN_Util::ShowErrorBox(QN_Util::FileMessage(message, path_));
    }
}

bool DataFile::ReadFields(DataFields& fields) {
    // A line of tabs alone parses to 0 fields and is passed over, while a length of 0 ends the
    // search.
    for (int length = ReadLine(); length > 0; length = ReadLine()) {
        if (ParseDataLine(std::string_view(buffer_.data(), static_cast<std::size_t>(length)), fields) > 0) {
            return true;
        }
    }
    return false;
}

void DataFile::ReportOverCapacity() {
    if (!overCapacityReported_) {
        RV_GameSystem::ReportOverCapacity(path_);
        overCapacityReported_ = true;
    }
}

void ReportOverCapacity(const std::string& path) {
    QN_Util::ShowErrorBox(QN_Util::FileMessage("Data base has more units then game expects ", path));
}

} // namespace RV_GameSystem
