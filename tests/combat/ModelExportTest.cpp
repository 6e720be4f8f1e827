/*
 * Checks that ExportModel, given no model, an empty one or a path that cannot be opened, prints
 * the expected warning to stderr and does not claim to have written a model.
 */
#include "combat/ModelExport.h"
#include "tests/combat/MovementFixture.h"
#include "tests/support/FixtureFolder.h"
#include "world/models/ClumpWrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace combat::test {
namespace {

TEST_F(MovementTest, ExportingAModelWithoutAClumpOnlyWarns) {
    // A folder of this run's own: runs side by side must not write one file.
    const testsupport::FixtureFolder folder;
    const std::string path = folder.PathOf("model.dff");
    ClumpWrapperClass empty;
    struct Case {
        const ClumpWrapperClass* model;
        const char* fileName;
        const char* warning;
    };
    // The empty model gets the stream warning even with a usable path; the null model gets its
    // own.
    const Case cases[] = {
        {nullptr, path.c_str(), "No atomic to export!"},
        {&empty, path.c_str(), "Couldn't open stream!"},
        {&empty, "/nonexistent-folder/model.dff", "Couldn't open stream!"},
    };
    for (const Case& c : cases) {
        // Captured anew for each case, so a warning from one case cannot satisfy the next.
        testing::internal::CaptureStderr();
        ExportModel(c.model, c.fileName);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.warning), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Wrote model!"), std::string::npos) << printed;
    }
}

} // namespace
} // namespace combat::test
