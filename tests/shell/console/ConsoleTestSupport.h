#pragma once

#include "shell/console/ConsoleGrid.h"
#include "tests/engine/core/device/support/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell::testing {

// Consoles need the device's rasters for their character sets: the engine runs on the headless driver, which draws
// nothing (there is no camera), so the tests read the cells.
class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(enginetest::StartHeadlessDriver({})); }
    void TearDown() override { enginetest::StopHeadlessDriver(); }
};

// Every row's text, top to bottom.
template <class Console>
std::vector<std::string> Rows(Console& console) {
    std::vector<std::string> rows;
    for (std::int32_t row = 0; row < console.height; ++row) {
        rows.push_back(ConsoleRowText(console, row));
    }
    return rows;
}

// The rows that hold text, top to bottom.
template <class Console>
std::vector<std::string> TextRows(Console& console) {
    std::vector<std::string> rows;
    for (const std::string& row : Rows(console)) {
        if (!row.empty()) {
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace shell::testing
