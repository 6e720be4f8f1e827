#pragma once

#include "platform/fs/FileName.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// fopen on a resolved name. A mode that can create the file ('w' or 'a') refreshes its folder's listing.
// Null when the name is refused or the file cannot be opened.
FilePtr OpenFile(std::string_view name, const char* mode, Origin origin = Origin::Outside);

// True only for a regular file (a folder of that name is not a file).
bool FileExists(std::string_view name, Origin origin = Origin::Outside);
bool FolderExists(std::string_view name, Origin origin = Origin::Outside);

// Creates the folder and every missing folder above it; true when it exists afterwards.
bool CreateFolders(std::string_view name, Origin origin = Origin::Outside);

bool RemoveFile(std::string_view name, Origin origin = Origin::Outside);

// Replaces `to` with `from` in one step (both in the same file system).
bool RenameFile(std::string_view from, std::string_view to, Origin origin = Origin::Outside);

// Writes `bytes` as the whole of an outside-named file, creating the folders on its way, for a file whose name and
// content come from another machine: no folder on the way and no file written may be a symbolic link, the bytes
// go to a new temporary file beside it which then replaces the file, and the old file stays whole on any
// failure. False when refused or not written.
bool ReplaceFileWithoutLinks(std::string_view name, std::span<const std::uint8_t> bytes);

// Names of the regular files in `folder` that match `pattern` ('*' any run, '?' one character, case
// ignored), sorted without regard to case.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern, Origin origin = Origin::Outside);

// Names of the folders in `folder`, sorted as ListFiles sorts. A symbolic link is left out: one leading back up
// the tree would make a walk down it endless.
std::vector<std::string> ListFolders(std::string_view folder, Origin origin = Origin::Outside);

// Changes the current folder, against which relative names resolve.
bool SetCurrentFolder(std::string_view path);

} // namespace platform::fs
