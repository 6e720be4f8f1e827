#pragma once

#include "platform/fs/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace gamedatatest {

// The fuzz targets read their inputs as files, as the game does: each runs inside a temporary install folder
// made once for the whole run, in memory where the machine has a RAM folder.
inline void EnterFuzzFolder() {
    std::error_code error;
    const std::filesystem::path ram = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(ram, error) ? ram : std::filesystem::temp_directory_path();
    static std::string folder = (parent / "tavo-gamedata-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || !platform::fs::SetCurrentFolder(folder)) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

// Writes an input over a file of the install folder that already exists (`name` as it lies on disk, relative to
// the folder): the file layer's cached folder listings stay valid, so no input pays for creating folders or
// listing them again.
inline void OverwriteFile(const std::string& name, std::string_view bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) {
        std::abort();
    }
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
        std::abort();
    }
}

} // namespace gamedatatest
