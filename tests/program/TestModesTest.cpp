#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string Contents(const char* path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string bytes(file ? static_cast<std::size_t>(file.tellg()) : 0, '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file ? bytes : std::string();
}

// Every test mode reads a variable named TAVO_TEST_...: where no such name is, no mode can be switched on. The
// test build's program shows that the names stand in a program that reads them.
TEST(TestModesTest, OnlyTheTestBuildsProgramHoldsThem) {
    const std::string game = Contents(TAVO_PROGRAM);
    const std::string withTestModes = Contents(TAVO_TEST_PROGRAM);
    ASSERT_FALSE(game.empty()) << TAVO_PROGRAM;
    ASSERT_FALSE(withTestModes.empty()) << TAVO_TEST_PROGRAM;
    EXPECT_EQ(game.find("TAVO_TEST_"), std::string::npos);
    for (const char* mode : {"TAVO_TEST_SCREEN", "TAVO_TEST_CONSOLE", "TAVO_TEST_WORLD", "TAVO_TEST_SCRIPT"}) {
        EXPECT_NE(withTestModes.find(mode), std::string::npos) << mode;
    }
}

} // namespace
