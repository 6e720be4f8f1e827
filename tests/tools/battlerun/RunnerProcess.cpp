/*
 * Starts a program as a child process with its output sent to a file, then follows it by polling:
 * its state through waitpid, its text by reading the file again. A pid_ above zero means a child
 * still to be reaped; whichever method reaps it sets pid_ to -1, and later calls go by that. The
 * free functions find a port and copy the data set for such runs.
 */
#include "tests/tools/battlerun/RunnerProcess.h"

#include "tests/support/FixtureFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr int kPollsPerSecond = 50;

} // namespace

RunnerProcess::RunnerProcess(const std::vector<std::string>& arguments, const std::string& outputFile)
    : outputFile_(outputFile) {
    // Built before the fork, so the child allocates nothing here; the pointers borrow from
    // arguments, and execv needs the closing null.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the test program's exit handlers and leaves
        // its copied buffers unflushed.
        _exit(127);
    }
}

RunnerProcess::~RunnerProcess() {
    if (pid_ > 0) {
        Wait(0);
    }
}

bool RunnerProcess::Ended() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        // The system may reuse a reaped number, so it is dropped before Signal could use it.
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return pid_ <= 0;
}

int RunnerProcess::Wait(int seconds) {
    // Two seconds allow 101 checks 20 ms apart; zero still allows one check and one pause.
    for (int poll = 0; poll <= seconds * kPollsPerSecond && !Ended(); ++poll) {
        std::this_thread::sleep_for(kPoll);
    }
    if (!Ended()) {
        kill(pid_, SIGCONT);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    return status_;
}

void RunnerProcess::Signal(int signal) const {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

std::string RunnerProcess::Output() const {
    std::ifstream file(outputFile_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool RunnerProcess::WaitForOutput(const std::string& text, int seconds) {
    for (int poll = 0; poll <= seconds * kPollsPerSecond; ++poll) {
        if (Output().find(text) != std::string::npos) {
            return true;
        }
        if (Ended()) {
            // Text written between the read above and the end would be missed without this second
            // read.
            return Output().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

bool RunnerProcess::WaitUntilStopped(int seconds) {
    for (int poll = 0; poll <= seconds * kPollsPerSecond && pid_ > 0; ++poll) {
        int status = 0;
        // A reported stop does not reap the child, so pid_ stays valid for a later SIGCONT; a
        // reported end does.
        const pid_t reported = waitpid(pid_, &status, WUNTRACED | WNOHANG);
        if (reported == pid_ && WIFSTOPPED(status)) {
            return true;
        }
        if (reported == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

int FreeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Port 0 in the zeroed address lets the system choose, and getsockname tells which; a failure
    // returns 0.
    if (socket >= 0 && bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    if (socket >= 0) {
        close(socket);
    }
    return port;
}

std::string OwnDataSet(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        std::filesystem::copy(TAVO_DATA_DIR, path, std::filesystem::copy_options::recursive);
    }
    return path;
}

const std::string& ProgramDataSet() {
    static const FixtureFolder folder;
    static const std::string data = OwnDataSet(folder.PathOf("data"));
    return data;
}

} // namespace testsupport
