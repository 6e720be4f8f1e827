#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace QN_Util {

// Whole-file reads and writes of the files the program names relative to its install folder.

// Every byte of the file; nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::string_view name);

// Writes `bytes` as the whole file. The old file stays as it was unless every byte was written and closed:
// the bytes go to a temporary file beside it, which then replaces it.
bool ReplaceFileBytes(std::string_view name, std::span<const std::uint8_t> bytes);

} // namespace QN_Util
