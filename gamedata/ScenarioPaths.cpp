/*
 * Decides whether a path fits the folders and extension of its definition kind. The path is folded
 * to lower case and forward slashes, matched against the kind's rule, and what follows the folder
 * must be one plain name. No file is opened, so a true result does not mean that the file exists.
 */
#include "gamedata/ScenarioPaths.h"

#include <array>
#include <string_view>

namespace RV_GameSystem {
namespace {

struct PathRule {
    std::array<std::u16string_view, 3> folders;
    std::u16string_view extension;
};

// Indexed by DefinitionFile, so the rows follow its values 0-3. Text must be lower case with
// forward slashes to match folded paths; unused folder places stay empty and are skipped.
constexpr std::array<PathRule, 4> kRules = {{
    {{u"game/battles/", u"game/save/custombattles/", u"game/basic/"}, u".btl"},
    {{u"game/operations/"}, u".op"},
    {{u"game/campaigns/"}, u".cpn"},
    {{u"models/world/"}, u".wld"},
}};

char16_t Folded(char16_t c) {
    if (c == u'\\') {
        return u'/';
    }
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string FoldedPath(const QN_Util::String& path) {
    std::u16string folded(path.Text());
    for (char16_t& c : folded) {
        c = Folded(c);
    }
    return folded;
}

bool IsPlainName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\:") == std::u16string_view::npos;
}

} // namespace

bool IsDefinitionPath(const QN_Util::String& path, DefinitionFile kind) {
    const PathRule& rule = kRules[static_cast<std::size_t>(kind)];
    const std::u16string folded = FoldedPath(path);
    // A view into folded, which must outlive it.
    const std::u16string_view text(folded);
    for (const std::u16string_view folder : rule.folders) {
        if (folder.empty() || !text.starts_with(folder) || !text.ends_with(rule.extension)) {
            continue;
        }
        // Only a file directly in the folder: the rest is one plain name with more than the extension.
        const std::u16string_view name = text.substr(folder.size());
        // "Game\Battles\Hill.BTL" leaves "hill.btl", 8 characters against 4, and passes;
        // "game/battles/.btl" leaves only the extension and fails, as does "game/battles/../x.btl"
        // for its slash.
        if (name.size() > rule.extension.size() && IsPlainName(name)) {
            return true;
        }
    }
    return false;
}

bool IsPlainEntryName(const QN_Util::String& name) {
    return IsPlainName(name.Text());
}

} // namespace RV_GameSystem
