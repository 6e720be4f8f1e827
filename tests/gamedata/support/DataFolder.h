#pragma once

#include "gamedata/GameTables.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gamedatatest {

// A test inside a fresh install folder with empty game tables; the error boxes shown meanwhile are kept.
class DataFolderTest : public testing::Test {
protected:
    DataFolderTest() : inside_(fixture_.Path()) { RV_GameSystem::ClearGameTables(); }
    ~DataFolderTest() override { RV_GameSystem::ClearGameTables(); }

    // Writes a file of the data folder.
    void WriteData(std::string_view name, std::string_view bytes) const {
        fixture_.WriteFile("data/base/" + std::string(name), bytes);
    }

    // Runs `action` and answers the error boxes it showed, one line each.
    template <class Action>
    static std::string ErrorBoxesOf(Action action) {
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

} // namespace gamedatatest
