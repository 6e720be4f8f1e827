#pragma once

#include "platform/fs/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace gamedatatest {

// The fuzz targets read their inputs as files, as the game does: each runs inside a temporary install folder
// made once for the whole run.
inline void EnterFuzzFolder() {
    static std::string folder = (std::filesystem::temp_directory_path() / "tavo-gamedata-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || !platform::fs::SetCurrentFolder(folder)) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

} // namespace gamedatatest
