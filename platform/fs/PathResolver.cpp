/*
 * Walks a name component by component, asking a cache of folder listings for the spelling each one
 * has on disk. The path built so far is both the folder to look in and the cache key, so a listing
 * must be forgotten under that same spelling. One cache serves the whole process, and its mutex
 * covers each lookup, including the reading of a folder not yet cached.
 */
#include "platform/fs/PathResolver.h"

#include <dirent.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace platform::fs {
namespace {

std::string Join(const std::string& folder, std::string_view component) {
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/') {
        joined.push_back('/');
    }
    joined.append(component);
    return joined;
}

// The names in one folder, as spelled and by folded name. When several differ only in case,
// byLowerName keeps the first that readdir gave.
struct FolderListing {
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> byLowerName;
};

class ListingCache {
public:
    // The entry of `folder` that matches `component`, or nothing when the folder cannot be read or has no
    // such entry.
    std::optional<std::string> Find(const std::string& folder, std::string_view component) {
        // Held while the listing is used, since Forget could otherwise destroy it; the name goes
        // back as a copy for the same reason.
        std::lock_guard lock(mutex_);
        const FolderListing* listing = ListingOf(folder);
        if (listing == nullptr) {
            return std::nullopt;
        }
        const std::string name(component);
        if (listing->exact.contains(name)) {
            return name;
        }
        const auto match = listing->byLowerName.find(FoldedName(component));
        if (match == listing->byLowerName.end()) {
            return std::nullopt;
        }
        return match->second;
    }

    void Forget(const std::string& folder) {
        std::lock_guard lock(mutex_);
        listings_.erase(folder);
    }

    void ForgetAll() {
        std::lock_guard lock(mutex_);
        listings_.clear();
    }

private:
    // Folders that cannot be read are not cached: they may appear later by another program's hand.
    const FolderListing* ListingOf(const std::string& folder) {
        const auto cached = listings_.find(folder);
        if (cached != listings_.end()) {
            return &cached->second;
        }
        // The current folder has the key "", which opendir would not open.
        DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
        if (dir == nullptr) {
            return nullptr;
        }
        FolderListing listing;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            listing.exact.insert(name);
            listing.byLowerName.emplace(FoldedName(name), name);
        }
        closedir(dir);
        return &listings_.emplace(folder, std::move(listing)).first->second;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, FolderListing> listings_;
};

ListingCache& Cache() {
    static ListingCache cache;
    return cache;
}

} // namespace

std::optional<std::string> ResolvePath(std::string_view name, Origin origin) {
    if (!IsAcceptedName(name, origin)) {
        return std::nullopt;
    }
    const std::string posix = ToPosixName(name);
    std::string resolved = posix.starts_with('/') ? "/" : "";
    bool missing = false;
    size_t start = 0;
    while (start <= posix.size()) {
        size_t end = posix.find('/', start);
        if (end == std::string::npos) {
            end = posix.size();
        }
        const std::string_view component = std::string_view(posix).substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        // ".." is appended, not cancelled against the folder before it, so the system follows it
        // even where that folder is a link. Once a component is missing, the rest is joined
        // without a lookup.
        if (component == ".." || missing) {
            resolved = Join(resolved, component);
            continue;
        }
        const std::optional<std::string> actual = Cache().Find(resolved, component);
        missing = !actual.has_value();
        resolved = Join(resolved, actual ? *actual : component);
    }
    // Names such as "" or "./" leave nothing to join and mean the current folder.
    return resolved.empty() ? "." : resolved;
}

std::string ParentOfResolved(const std::string& resolved) {
    // "a/b" gives "a", "/a" gives "/" and "a" gives "".
    const size_t slash = resolved.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : resolved.substr(0, slash);
}

void ForgetFolder(const std::string& resolvedFolder) {
    Cache().Forget(resolvedFolder);
}

void ForgetAllFolders() {
    Cache().ForgetAll();
}

} // namespace platform::fs
