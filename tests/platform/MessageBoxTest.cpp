/*
 * Checks where a message box's text goes when it is logged or cannot be shown, and how the install
 * path is read from a variable. The tests change the process environment, so each one puts back or
 * removes what it set for those after it.
 */
#include "platform/dialog/MessageBox.h"
#include "platform/registry/InstallPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {
namespace {

TEST(MessageBoxTest, InALoggedRunTheBoxOnlyPrints) {
    // The runner must have set this variable beforehand.
    ASSERT_STREQ(std::getenv("TAVO_MESSAGEBOX"), "log");
    ::testing::internal::CaptureStderr();
    dialog::ShowMessageBox("TAVO Application Error", "Unable to open data\\base\\x.txt", dialog::MessageBoxIcon::Error);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[TAVO Application Error] Unable to open data\\base\\x.txt\n");
}

std::string fallbackCaption;
std::string fallbackText;

void RecordFallback(std::string_view caption, std::string_view text) {
    // The views are copied into strings because the checks read them after the call has returned.
    fallbackCaption = caption;
    fallbackText = text;
}

// With no X server to show the system's box on, the box goes to the program's own fallback, and to stderr.
TEST(MessageBoxTest, TheFallbackShowsWhatTheSystemCannot) {
    // Copied before setenv, which may invalidate getenv's pointer. An unset display is remembered,
    // and later put back, as an empty one.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    ASSERT_EQ(setenv("TAVO_MESSAGEBOX", "shown", 1), 0);
    ASSERT_EQ(setenv("DISPLAY", "", 1), 0);
    dialog::SetMessageBoxFallback(&RecordFallback);
    ::testing::internal::CaptureStderr();
    dialog::ShowMessageBox("TAVO Application Error", "Unable to open menus\\x.bmp", dialog::MessageBoxIcon::Error);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The fallback and variables are put back before the expectations.
    dialog::SetMessageBoxFallback(nullptr);
    ASSERT_EQ(setenv("TAVO_MESSAGEBOX", "log", 1), 0);
    ASSERT_EQ(setenv("DISPLAY", display.c_str(), 1), 0);
    EXPECT_EQ(fallbackCaption, "TAVO Application Error");
    EXPECT_EQ(fallbackText, "Unable to open menus\\x.bmp");
    // Position 0 means the output must begin with this line; more may follow it.
    EXPECT_EQ(printed.find("[TAVO Application Error] Unable to open menus\\x.bmp\n"), 0U) << printed;
}

TEST(InstallPathTest, TheEnvironmentStandsInForTheRegistry) {
    ASSERT_EQ(setenv("TAVO_INSTALL_PATH", "/opt/tavo", 1), 0);
    EXPECT_EQ(registry::ReadInstallPath(), "/opt/tavo");
    ASSERT_EQ(setenv("TAVO_INSTALL_PATH", "", 1), 0);
    // An empty variable counts as no path, just like an unset one.
    EXPECT_EQ(registry::ReadInstallPath(), std::nullopt);
    ASSERT_EQ(unsetenv("TAVO_INSTALL_PATH"), 0);
    EXPECT_EQ(registry::ReadInstallPath(), std::nullopt);
}

} // namespace
} // namespace platform
