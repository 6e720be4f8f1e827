/*
 * Turns the program's arguments into the screen to open after the intro, with a player name and
 * host address for the lobbies. The arguments are joined with spaces into one line, which is then
 * consumed from its end.
 */
#include "shell/CommandLine.h"

#include <algorithm>

namespace shell {
namespace {

// The text after the last '-' of `line`, and `line` cut before the character in front of that '-'.
std::string TakeAfterLastDash(std::string& line) {
    const std::size_t dash = line.rfind('-');
    if (dash == std::string::npos) {
        return {};
    }
    std::string after = line.substr(dash + 1);
    // Also drops the space before the dash: "client -A -B" yields "B" and leaves "client -A", so a
    // second call yields "A". The name must therefore be taken before the address.
    line.resize(dash == 0 ? 0 : dash - 1);
    return after;
}

bool HasArgument(const std::vector<std::string>& arguments, const char* word) {
    return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

} // namespace

CommandLineChoice ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineChoice choice;
    const bool host = HasArgument(arguments, "host");
    if (!host && !HasArgument(arguments, "client")) {
        return choice;
    }
    std::string line;
    for (const std::string& argument : arguments) {
        line += line.empty() ? argument : " " + argument;
    }
    choice.name = TakeAfterLastDash(line).substr(0, kNameLength);
    if (host) {
        choice.screen = AfterIntro::HostLobby;
        choice.address = kHostAddress;
    } else {
        choice.screen = AfterIntro::ClientLobby;
        choice.address = TakeAfterLastDash(line).substr(0, kAddressLength);
    }
    return choice;
}

} // namespace shell
