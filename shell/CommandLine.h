#pragma once

#include <string>
#include <vector>

namespace shell {

// The screen the intro opens when its films end.
enum class AfterIntro { MainMenu, HostLobby, ClientLobby };

struct CommandLineChoice {
    AfterIntro screen = AfterIntro::MainMenu;
    std::string name;    // at most kNameLength characters
    std::string address; // at most kAddressLength characters
};

inline constexpr std::size_t kNameLength = 31;
inline constexpr std::size_t kAddressLength = 15;
inline constexpr const char* kHostAddress = "127.0.0.1";

// Reads the arguments after the program's path: a whole argument "host" asks for the host lobby (it wins over
// "client"), "client" for the client lobby. The text after the command line's last '-' is the player name, and for a
// client the text after the '-' before it the host address: "client -10.0.0.2 -Anna". The arguments themselves are
// never changed, and a name or address too long for the game is cut.
CommandLineChoice ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace shell
