#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// One run of tavo-battlerun in a process of its own, its output going to a file, so that a test can run two
// machines side by side, stop one or kill it. A run still going when the object goes is killed.
class RunnerProcess {
public:
    RunnerProcess(const std::vector<std::string>& arguments, const std::string& outputFile);
    ~RunnerProcess();
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    // Waits for the run's end at most `seconds`, then kills it; the exit status, -1 when it did not end by itself.
    int Wait(int seconds);
    void Signal(int signal) const;
    // What the run has printed so far.
    std::string Output() const;
    // Waits at most `seconds` for `text` to appear in the output; false when it did not, or the run ended first.
    bool WaitForOutput(const std::string& text, int seconds);
    // Waits at most `seconds` for the run to stop itself (SIGSTOP); false when it did not, or it ended first.
    bool WaitUntilStopped(int seconds);

private:
    // Reaps the run if it has ended, keeping its status.
    bool Ended();

    pid_t pid_ = -1;
    int status_ = -1;
    std::string outputFile_;
};

// A UDP port of loopback nobody holds just now.
int FreeLoopbackPort();

// A copy of the built data set at `path`, made when there is none yet. A run works inside the data folder it is
// given and writes its transport log and its options there: each machine of a test gets its own copy, and the
// built folder, which every test reads, stays as the build wrote it.
std::string OwnDataSet(const std::string& path);
// The copy of the data set that this test program's runs share, made on first use and removed at its end.
const std::string& ProgramDataSet();

} // namespace testsupport
