#pragma once

#include "platform/fs/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Runs a test inside `folder`, as the game runs inside its install folder, and returns afterwards.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path().string()) {
        EXPECT_TRUE(platform::fs::SetCurrentFolder(folder)) << folder;
    }
    ~ScopedCurrentFolder() { platform::fs::SetCurrentFolder(previous_); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string previous_;
};

} // namespace testsupport
