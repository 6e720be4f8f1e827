/*
 * Picks out lines and counts matches in the captured text of a run, for tests to compare or
 * search.
 */
#include "tests/tools/battlerun/RunnerOutput.h"

#include <sstream>

namespace testsupport {

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& head) {
    std::vector<std::string> lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with(head)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> DigestLines(const std::string& output) {
    return LinesStartingWith(output, "BattleRun: step ");
}

// Matches may overlap, since each search resumes one character after the last match: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& output, const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace testsupport
