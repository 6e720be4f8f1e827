#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// The lines of a run's output that begin with `head`, in order.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& head);

// The digest lines of a run's output ("BattleRun: step ..."), in order.
std::vector<std::string> DigestLines(const std::string& output);

std::size_t Occurrences(const std::string& output, const std::string& text);

} // namespace testsupport
