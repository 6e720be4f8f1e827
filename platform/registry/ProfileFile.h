#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::registry {

// An initialisation file of "[SECTION]" headers and "KEY=value" lines, read and written whole. Keys and
// sections match without regard to case; a line that is neither is kept as it stands and otherwise ignored.
class ProfileFile {
public:
    // An absent or unreadable file reads as empty.
    static ProfileFile Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path) const;

    std::optional<std::string> GetString(const std::string& section, const std::string& key) const;
    // The value as a decimal integer; `fallback` when absent or not wholly a number.
    std::int32_t GetInt(const std::string& section, const std::string& key, std::int32_t fallback) const;
    void SetString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::vector<std::string> lines_;
};

} // namespace platform::registry
