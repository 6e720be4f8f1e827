#pragma once

#include <cstdint>
#include <fstream>
#include <memory>

// Where the scripted run left the game after each step (TAVO_TEST_STATE, whose value names the file): one line a
// step, "step <n>: top <window>, screen <state>, phase <phase>, campaign <file>, battle <key>", and ", box <text>"
// while a message box waits for its button, so that an end-to-end test confirms each step of its walk by more than its
// pictures. A "-" stands for what is not there.
class StateLineLog {
public:
    // Null when TAVO_TEST_STATE is not set; the run ends with status 2 when the file cannot be written.
    static std::unique_ptr<StateLineLog> FromEnvironment();

    explicit StateLineLog(std::ofstream file);
    // The line of the step just run.
    void Write(std::int32_t step);

private:
    std::ofstream file_;
};
