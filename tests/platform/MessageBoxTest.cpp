#include "platform/dialog/MessageBox.h"
#include "platform/registry/InstallPath.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(MessageBoxTest, InALoggedRunTheBoxOnlyPrints) {
    ASSERT_STREQ(std::getenv("TAVO_MESSAGEBOX"), "log");
    ::testing::internal::CaptureStderr();
    dialog::ShowMessageBox("TAVO Application Error", "Unable to open data\\base\\x.txt", dialog::MessageBoxIcon::Error);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[TAVO Application Error] Unable to open data\\base\\x.txt\n");
}

TEST(InstallPathTest, TheEnvironmentStandsInForTheRegistry) {
    ASSERT_EQ(setenv("TAVO_INSTALL_PATH", "/opt/tavo", 1), 0);
    EXPECT_EQ(registry::ReadInstallPath(), "/opt/tavo");
    ASSERT_EQ(setenv("TAVO_INSTALL_PATH", "", 1), 0);
    EXPECT_EQ(registry::ReadInstallPath(), std::nullopt);
    ASSERT_EQ(unsetenv("TAVO_INSTALL_PATH"), 0);
    EXPECT_EQ(registry::ReadInstallPath(), std::nullopt);
}

} // namespace
} // namespace platform
