#pragma once

#include <string>
#include <string_view>

namespace datakit {

// Writes files of a data set below one root folder. Names are the game's own relative names
// ("Data\Base\GE_Units.txt"); they may not leave the root. Folders are made as needed.
class DataSetWriter {
public:
    explicit DataSetWriter(std::string root) : root_(std::move(root)) {}

    const std::string& Root() const { return root_; }

    bool CreateFolder(std::string_view name) const;
    bool WriteFile(std::string_view name, std::string_view bytes) const;

private:
    std::string PathOf(std::string_view name) const;

    std::string root_;
};

} // namespace datakit
