#include "tests/support/CommandOutput.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

// This program's environment less LD_PRELOAD: run-test preloads Mesa's driver into a test program that draws, and
// the shells and tools its tests start draw nothing, while loading the driver (LLVM with it) would cost each of
// them a third of a second of a processor.
std::vector<char*> EnvironmentWithoutPreload() {
    constexpr std::string_view kPreload = "LD_PRELOAD=";
    std::vector<char*> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, kPreload.data(), kPreload.size()) != 0) {
            variables.push_back(*variable);
        }
    }
    variables.push_back(nullptr);
    return variables;
}

} // namespace

CommandOutput RunCommand(const std::string& command) {
    CommandOutput result;
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::array<char*, 4> argv{const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                              nullptr};
    std::vector<char*> variables = EnvironmentWithoutPreload();
    pid_t shell = -1;
    const int spawned = posix_spawn(&shell, "/bin/sh", &actions, nullptr, argv.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return result;
    }
    std::array<char, 4096> buffer{};
    ssize_t read = 0;
    while ((read = ::read(output[0], buffer.data(), buffer.size())) != 0) {
        if (read > 0) {
            result.text.append(buffer.data(), static_cast<std::size_t>(read));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(output[0]);
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(shell, &status, 0);
    } while (waited < 0 && errno == EINTR);
    result.status = waited == shell && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ShellQuoted(const std::string& text) {
    return "'" + text + "'";
}

} // namespace testsupport
