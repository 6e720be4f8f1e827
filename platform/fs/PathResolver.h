#pragma once

#include "platform/fs/FileName.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

// Maps a Windows-style name such as "Data\Base\GE_Units.txt" onto the file system: separators become '/',
// and every component that exists on disk is matched without regard to case against its folder's listing
// (an exact match wins). Components that do not exist yet are kept as written, so the result also names a
// file about to be created. Folder listings are cached; whoever creates, removes or renames an entry
// calls ForgetFolder on its folder. Returns nothing when an outside name is refused.
std::optional<std::string> ResolvePath(std::string_view name, Origin origin);

// The folder part of a resolved path, as ResolvePath keys its cache ("" for the current folder).
std::string ParentOfResolved(const std::string& resolved);

// Drops the cached listing of one resolved folder, or of all of them.
void ForgetFolder(const std::string& resolvedFolder);
void ForgetAllFolders();

} // namespace platform::fs
