#include "util/SimulationFiles.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QN_Util {
namespace {

class SimulationFilesTest : public testing::Test {
protected:
    SimulationFilesTest() : inside_(folder_.Path()) { ForgetSimulationFiles(); }
    ~SimulationFilesTest() override { ForgetSimulationFiles(); }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_;
};

TEST_F(SimulationFilesTest, EachNameOnceWhateverTheOrderOfLoading) {
    for (const char* name : {"models\\rifle\\004.anm", "models\\unit_dff\\1001.dff", "models\\rifle\\004.anm"}) {
        NoteSimulationFile(name);
    }
    const std::vector<std::string> expected{"models\\rifle\\004.anm", "models\\unit_dff\\1001.dff"};
    EXPECT_EQ(SimulationFileNames(), expected);
    ForgetSimulationFiles();
    NoteSimulationFile("models\\unit_dff\\1001.dff");
    NoteSimulationFile("models\\rifle\\004.anm");
    EXPECT_EQ(SimulationFileNames(), expected);
}

TEST_F(SimulationFilesTest, TheHashTellsContentsAndMissingFilesApart) {
    NoteSimulationFile("models\\a.dff");
    const struct {
        const char* name;
        bool exists;
        std::string bytes;
    } cases[] = {{"missing", false, ""}, {"empty", true, ""}, {"one byte", true, "x"}, {"another byte", true, "y"}};
    std::vector<std::uint64_t> hashes;
    for (const auto& c : cases) {
        if (c.exists) {
            folder_.WriteFile("models/a.dff", c.bytes);
        }
        hashes.push_back(SimulationFilesHash());
        EXPECT_EQ(SimulationFilesHash(), hashes.back()) << c.name;
    }
    for (std::size_t a = 0; a < hashes.size(); ++a) {
        for (std::size_t b = a + 1; b < hashes.size(); ++b) {
            EXPECT_NE(hashes[a], hashes[b]) << cases[a].name << " and " << cases[b].name;
        }
    }
}

} // namespace
} // namespace QN_Util
