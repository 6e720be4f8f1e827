#pragma once

#include "util/String.h"

#include <cstdint>

namespace RV_GameSystem {

// The kinds of definition file, as the options record's game types 0-2 number them, and the world files the
// battles name.
enum class DefinitionFile : std::int32_t { Battle = 0, Operation = 1, Campaign = 2, World = 3 };

// Whether a path that a file, a saved game or the other player names may be opened as that kind of file: a
// relative path without drive letter or ".." whose folder is one the game keeps such files in ("game\battles\",
// "game\save\custombattles\" or the training folder "game\Basic\" for battles, "game\operations\", "game\campaigns\",
// "models\world\") and whose name carries the kind's extension (".btl", ".op", ".cpn", ".wld"). Either slash, any
// letter case.
bool IsDefinitionPath(const QN_Util::String& path, DefinitionFile kind);

// Whether a name picked from a list (a battle, operation, campaign or saved game) is a plain file name: not
// empty, no folder, no drive, not "." or "..".
bool IsPlainEntryName(const QN_Util::String& name);

} // namespace RV_GameSystem
