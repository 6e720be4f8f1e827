#pragma once

#include "platform/fs/FileSystem.h"

#include <array>
#include <cstdint>

// The world's texture folders: nine slots in a high- and a low-resolution set. The same folders are the engine's
// image search path.
struct TextureFolderTable {
    static constexpr std::int32_t kSlots = 9;
    static constexpr std::int32_t kSlotSize = 192;

    std::array<std::array<char, kSlotSize>, kSlots> folders{};
    std::int32_t count = kSlots;
};

inline TextureFolderTable TheTextureFolders;

// 0: the low-resolution folders; 1: the high-resolution ones; any other value keeps the folders. Then the engine's
// image search path follows them.
void SetTextureFolders(std::int32_t set);
// Joins the folders with ";" for the engine, when it has started.
void SetImageSearchPath();
// The first folder, in slot order, in which `name` opens for reading; the bare name is not tried.
platform::fs::FilePtr OpenTextureFile(const char* name);
