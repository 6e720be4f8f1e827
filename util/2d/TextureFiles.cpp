/*
 * Turns picture names into file paths by probing the disk, and derives from a path the names that
 * belong with it. Both locate functions run the same search and differ only in the folder table.
 * The path is rewritten only on success, so mask, mip and tile names are meant to be built after
 * it, from the located path.
 */
#include "util/2d/TextureFiles.h"

#include "platform/fs/FileSystem.h"
#include "util/2d/TextureFolderChoice.h"

#include <array>

namespace QN_Util {
namespace {

// Both tables need this size to fit Locate's parameter. A shorter list would still compile, with
// null pointers in the last places.
constexpr std::size_t kFolderCount = 10;

// Order matters: a file in an earlier folder hides one of the same name in a later folder.
constexpr std::array<const char*, kFolderCount> kHighResFolders = {
    "menus\\",
    "menus\\Fonts\\",
    "textures\\",
    "textures\\effects\\",
    "textures\\buildings\\",
    "textures\\Interface\\",
    "textures\\Models\\",
    "textures\\Sky\\",
    "textures\\Trees\\",
    "textures\\Water\\",
};

constexpr std::array<const char*, kFolderCount> kLowResFolders = {
    "menus\\",
    "menus\\Fonts\\",
    "textureslr\\",
    "textureslr\\effects\\",
    "textureslr\\buildings\\",
    "textureslr\\Interface\\",
    "textureslr\\Models\\",
    "textureslr\\Sky\\",
    "textureslr\\Trees\\",
    "textureslr\\Water\\",
};

bool Opens(const String& name) {
    return platform::fs::FileExists(name.ToChars());
}

bool Locate(String& path, const std::array<const char*, kFolderCount>& folders) {
    if (path.IsEmpty()) {
        return false;
    }
    if (Opens(path)) {
        return true;
    }
    for (const char* folder : folders) {
        String candidate = String(folder) + path;
        if (Opens(candidate)) {
            path = std::move(candidate);
            return true;
        }
    }
    return false;
}

bool HighResolutionChosen() {
    const TextureFolderChoice* choice = textureFolderChoice.Get();
    return choice == nullptr || choice->UsesHighResTextures();
}

} // namespace

bool LocateTextureFile(String& path) {
    return Locate(path, HighResolutionChosen() ? kHighResFolders : kLowResFolders);
}

bool LocateHighResTextureFile(String& path) {
    return Locate(path, kHighResFolders);
}

String MaskFileName(const String& path) {
    return path.StripExtension() + "MASK" + ".bmp";
}

String MipFileName(const String& path, std::int32_t level) {
    return path.StripExtension() + "_MIP" + String::FromInt(level) + ".bmp";
}

String MakeTileKey(const String& path, const TextureRect& rect) {
    return path + " Tile(" + String::FromInt(rect.x0) + "," + String::FromInt(rect.y0) + "," +
           String::FromInt(rect.x1) + "," + String::FromInt(rect.y1) + ")";
}

// Stops at the first gap: with _MIP2, _MIP3 and _MIP5 present the result is 2.
std::int32_t CountMipFiles(const String& path) {
    std::int32_t count = 0;
    while (Opens(MipFileName(path, count + kFirstMipFileLevel))) {
        ++count;
    }
    return count;
}

} // namespace QN_Util
