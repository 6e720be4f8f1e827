/*
 * Turns a file mask into bare names for a list to show, splitting it at its last backslash into
 * the folder and the pattern that the platform's listing takes.
 */
#include "screens/EditorFileList.h"

#include "platform/fs/FileSystem.h"

#include <string>

namespace screens {

std::vector<QN_Util::String> FillFileList(const QN_Util::String& mask) {
    const std::string whole = mask.ToChars();
    const std::size_t split = whole.find_last_of('\\');
    // A mask without a backslash is looked up in the current folder.
    const std::string folder = split == std::string::npos ? std::string(".") : whole.substr(0, split);
    const std::string pattern = split == std::string::npos ? whole : whole.substr(split + 1);
    std::vector<QN_Util::String> names;
    for (const std::string& file : platform::fs::ListFiles(folder, pattern)) {
        names.push_back(QN_Util::String(file.c_str()).StripExtension());
    }
    return names;
}

} // namespace screens
