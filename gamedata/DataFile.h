#pragma once

#include "gamedata/DataLine.h"
#include "platform/fs/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace RV_GameSystem {

// The folder of every data file.
inline constexpr const char* kDataFolder = "data\\base\\";

// One tab-separated data file of the data folder, read line by line through a buffer of the original size.
class DataFile {
public:
    // Opens the data folder's file with three tries; "Unable to open" goes to the error box when they fail.
    explicit DataFile(std::string_view fileName);

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }

    void SkipLine();
    // Reads the version line: its first field must read 0, else `message` and the path go to the error box.
    void CheckVersion(const char* message);
    // The next line that has fields; false at the end of the file.
    bool ReadFields(DataFields& fields);
    // "Data base has more units then game expects" with the path, once for the file however often it is called.
    void ReportOverCapacity();

private:
    int ReadLine();

    platform::fs::FilePtr file_;
    std::string path_;
    std::vector<char> buffer_;
    bool overCapacityReported_ = false;
};

// The over-capacity message for records of the file at `path`.
void ReportOverCapacity(const std::string& path);

} // namespace RV_GameSystem
