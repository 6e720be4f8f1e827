/*
 * Fills one shared folder table from either of two fixed sets and serves texture names from it in
 * two ways. The image module gets the folders as a single joined search path, while a direct open
 * tries them one by one in slot order. Names are appended to a folder as they are, so each entry
 * has to carry its own trailing backslash.
 */
#include "world/textures/TextureFolders.h"

#include "engine/core/image/ImageFile.h"
#include "engine/core/image/ImageModule.h"
#include "world/FixedName.h"

#include <string>

namespace {

constexpr std::array<const char*, TextureFolderTable::kSlots> kLowResolution = {
    "textureslr\\",
    "textureslr\\effects\\",
    "menus\\",
    "textureslr\\buildings\\",
    "textureslr\\Interface\\",
    "textureslr\\Models\\",
    "textureslr\\Sky\\",
    "textureslr\\Trees\\",
    "textureslr\\Water\\",
};

// Slot for slot the same subfolders as the low-resolution set, and "menus\\" is the same folder in
// both.
constexpr std::array<const char*, TextureFolderTable::kSlots> kHighResolution = {
    "textures\\",         "textures\\effects\\", "menus\\",           "textures\\buildings\\", "textures\\Interface\\",
    "textures\\Models\\", "textures\\Sky\\",     "textures\\Trees\\", "textures\\Water\\",
};

constexpr std::int32_t kLowResolutionSet = 0;
constexpr std::int32_t kHighResolutionSet = 1;

void Fill(const std::array<const char*, TextureFolderTable::kSlots>& set) {
    for (std::int32_t slot = 0; slot < TextureFolderTable::kSlots; ++slot) {
        CopyFixedName(TheTextureFolders.folders[static_cast<std::size_t>(slot)], set[static_cast<std::size_t>(slot)]);
    }
}

} // namespace

void SetTextureFolders(std::int32_t set) {
    if (set == kLowResolutionSet) {
        Fill(kLowResolution);
    } else if (set == kHighResolutionSet) {
        Fill(kHighResolution);
    }
    // Runs for an unknown set too, which hands the unchanged folders to the engine again.
    SetImageSearchPath();
}

void SetImageSearchPath() {
    std::string path;
    for (std::int32_t slot = 0; slot < TheTextureFolders.count; ++slot) {
        if (slot > 0) {
            // The separator goes before each folder but the first, so the path has no ";" at
            // either end.
            path += ';';
        }
        path += TheTextureFolders.folders[static_cast<std::size_t>(slot)].data();
    }
    // An environment without a started engine (tests, the headless runner) keeps the folders to itself.
    if (engine::ImageModuleState() != nullptr) {
        engine::ImageSetPath(path.c_str());
    }
}

platform::fs::FilePtr OpenTextureFile(const char* name) {
    for (std::int32_t slot = 0; slot < TheTextureFolders.count; ++slot) {
        // With the high-resolution set, slot 0 and "a.bmp" give "textures\a.bmp".
        const std::string path = std::string(TheTextureFolders.folders[static_cast<std::size_t>(slot)].data()) + name;
        if (platform::fs::FilePtr file = platform::fs::OpenFile(path, "rb")) {
            return file;
        }
    }
    return nullptr;
}
