#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace worldtest {

// A folder in memory for a fuzz target's files, named after the target and removed at exit. The path outlives
// every static object, so that the removal at exit can still read it.
inline const std::string& FuzzMemoryFolder(const char* target) {
    static const std::string* const folder = [target] {
        auto* path = new std::string("/dev/shm/tavo-" + std::string(target) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return path;
    }();
    return *folder;
}

} // namespace worldtest
