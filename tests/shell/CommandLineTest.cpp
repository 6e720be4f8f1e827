/*
 * Checks how start-up arguments become a screen, a player name and an address. A table runs
 * ParseCommandLine over combinations of words and dashed values, and a second test checks that
 * parsing leaves the caller's list unchanged.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

// One row: the arguments, then the choice expected from them. For a client the first dashed value
// is the address and the second the name; for a host the first is the name and the address is
// 127.0.0.1. When both words are given, host wins even if it comes second.
struct Case {
    std::vector<std::string> arguments;
    AfterIntro screen;
    std::string name;
    std::string address;
};

TEST(CommandLineTest, WholeArgumentsChooseTheScreenWithNameAndAddress) {
    const std::vector<Case> cases = {
        {{}, AfterIntro::MainMenu, "", ""},
        // Neither word counts inside another argument: a folder or a host name picks nothing.
        {{"/home/ghost/tavo", "localhost"}, AfterIntro::MainMenu, "", ""},
        {{"clients"}, AfterIntro::MainMenu, "", ""},
        {{"host"}, AfterIntro::HostLobby, "", "127.0.0.1"},
        {{"host", "-Anna"}, AfterIntro::HostLobby, "Anna", "127.0.0.1"},
        {{"client", "-10.0.0.2", "-Bert"}, AfterIntro::ClientLobby, "Bert", "10.0.0.2"},
        {{"client", "host", "-Anna"}, AfterIntro::HostLobby, "Anna", "127.0.0.1"},
        {{"client"}, AfterIntro::ClientLobby, "", ""},
        // Too long for the game: cut at 31 and 15 characters.
        {{"client", "-" + std::string(40, '1'), "-" + std::string(50, 'n')},
         AfterIntro::ClientLobby,
         std::string(31, 'n'),
         std::string(15, '1')},
    };
    for (const Case& c : cases) {
        const CommandLineChoice choice = ParseCommandLine(c.arguments);
        // Labels a failure with the row's last argument; back() on an empty list would be
        // undefined, hence the separate case.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(choice.screen, c.screen) << shown;
        EXPECT_EQ(choice.name, c.name) << shown;
        EXPECT_EQ(choice.address, c.address) << shown;
    }
}

TEST(CommandLineTest, TheArgumentsStayAsTheyWere) {
    const std::vector<std::string> arguments = {"client", "-10.0.0.2", "-Bert"};
    const std::vector<std::string> copy = arguments;
    ParseCommandLine(arguments);
    EXPECT_EQ(arguments, copy);
}

} // namespace
} // namespace shell
