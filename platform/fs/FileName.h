#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// Where a file name comes from decides how far it is trusted. Names the program composes itself may be
// absolute (the install folder, a test's temporary folder); names read from data files, sent by the other
// player or typed by the user must stay inside the folder they are resolved against.
enum class Origin { Program, Outside };

// Turns a Windows file name into a POSIX one: every '\' becomes '/'.
std::string ToPosixName(std::string_view name);

// The name as names are matched, without regard to letter case: ASCII letters lowered, other bytes kept.
std::string FoldedName(std::string_view name);

// True when the name is absolute: a leading '/' or '\', or a drive letter ("C:").
bool IsAbsoluteName(std::string_view name);

// True when the name is relative and no ".." component climbs above the folder it starts in.
bool IsConfinedName(std::string_view name);

// The check that every outside name passes before it is resolved.
inline bool IsAcceptedName(std::string_view name, Origin origin) {
    return origin == Origin::Program || IsConfinedName(name);
}

} // namespace platform::fs
