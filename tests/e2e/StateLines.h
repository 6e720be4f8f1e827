#pragma once

#include <cstdint>
#include <ios>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The state lines a run of the test build's program writes (TAVO_TEST_STATE's file, "step <n>: ..., screen <s>,
// ..."), read as they grow: each look reads only the lines written since the last, so that a test polling a long run
// does not read its whole file again and again.
class StateLines {
public:
    explicit StateLines(std::string path) : path_(std::move(path)) {}

    // The last line's part after "step <n>: "; empty before the first line.
    std::string Last();
    // The last line's step; -1 before the first line.
    std::int32_t LastStep();
    // The steps at which the screen state changed to the value, in order.
    std::vector<std::int32_t> EntrySteps(std::int32_t screen);

private:
    void ReadNewLines();
    void Take(const std::string& line);

    std::string path_;
    std::streamoff read_ = 0;
    std::string last_;
    std::int32_t lastStep_ = -1;
    std::int32_t screen_ = -1;
    std::map<std::int32_t, std::vector<std::int32_t>> entries_;
};

} // namespace e2e
