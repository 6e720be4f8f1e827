#pragma once

#include "platform/fs/FileSystem.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace QN_Util {

// The longest text a message built from a file name may have; a longer one is cut.
constexpr std::size_t kFileMessageLength = 511;

// Opens the file with up to three tries in a row. When all fail, shows "Unable to open <path>" in the error
// box and gives null. Every database, custom-battle, cover-map and model-list file is opened through it.
platform::fs::FilePtr OpenFileRetry(std::string_view path, const char* mode);

// Writes `count` items of `size` bytes with up to three tries, each try writing only the items the tries before
// it left unwritten. Returns the number of items written in all; when that falls short, "Unable to write to
// <name>" goes to the error box.
std::size_t WriteFileRetry(const void* data, std::size_t size, std::size_t count, std::FILE* file,
                           std::string_view name);

// The file's length; leaves the file at its start (not where it was).
int GetOpenFileLength(std::FILE* file);

// The buffer becomes "." followed by the extension, cut to the buffer.
void MakeDotExtension(char* buffer, std::size_t size, const char* extension);

// The length of a zero-terminated text by the 3D engine's string-length function.
int EngineStringLength(const char* text);

// "<prefix><path>", cut to kFileMessageLength characters.
std::string FileMessage(std::string_view prefix, std::string_view path);

} // namespace QN_Util
