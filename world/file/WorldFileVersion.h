#pragma once

#include <cstdint>

// The version the last header chunk of a world file gave; -1 before any. Version 1 files hold the land's
// textures inline, others have them loaded from the file when they are drawn.
inline std::int32_t WorldFileVersion = -1;
