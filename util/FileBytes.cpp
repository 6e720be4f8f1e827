/*
 * Reads a whole file into memory, and replaces a file by writing a temporary one beside it and
 * renaming that.
 */
#include "util/FileBytes.h"

#include "platform/fs/FileSystem.h"

#include <array>
#include <cstdio>
#include <string>

namespace QN_Util {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(std::string_view name) {
    const platform::fs::FilePtr file = platform::fs::OpenFile(name, "rb");
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> chunk{};
    std::size_t count = 0;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // A count of 0 ends the loop both at the end of the file and on an error; this test tells them
    // apart, so a partly read file is not returned.
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    return bytes;
}

bool ReplaceFileBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string temporary = std::string(name) + ".tmp";
    platform::fs::FilePtr file = platform::fs::OpenFile(temporary, "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closing flushes what is still buffered, so it can fail after a full write. The handle is
    // released first so that it is not closed twice.
    const bool closed = std::fclose(file.release()) == 0;
    // Renaming comes last, so a failed write or close leaves the file under its own name
    // untouched.
    if (!written || !closed || !platform::fs::RenameFile(temporary, name)) {
        platform::fs::RemoveFile(temporary);
        return false;
    }
    return true;
}

} // namespace QN_Util
