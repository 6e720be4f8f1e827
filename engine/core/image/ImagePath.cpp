/*
 * Keeps a search path of semicolon-separated prefixes and offers a callback the file names it
 * yields for an image name. ImagePathStart must run first, since it allocates the path and the
 * scratch buffer held in the shared ImageModule state; ImagePathStop releases both. ImageSetPath
 * copies a new path in, and ImageForAllPathCandidates joins its entries with the name one by one
 * until the callback answers null.
 */
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/OsServices.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/image/ImageModule.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::int32_t kInitialCapacity = 256;
constexpr char kSeparator = ';';

// Grows the buffer to hold `size` bytes; false, with the buffer as it was, when memory runs out.
bool Reserve(char*& buffer, std::int32_t& capacity, std::size_t size) {
    // A null buffer takes the growth path whatever its capacity says. Growth is to exactly `size`.
    if (buffer != nullptr && size <= std::size_t(capacity)) {
        return true;
    }
    auto* grown = static_cast<char*>(EngineRealloc(buffer, size));
    if (grown == nullptr) {
        return false;
    }
    buffer = grown;
    capacity = static_cast<std::int32_t>(size);
    return true;
}

// The candidate `prefix` + `name` in the scratch buffer, with `extra` bytes to spare after it.
char* Compose(ImageModule* module, const char* prefix, std::size_t prefixLength, const char* name,
              std::size_t nameLength, std::int32_t extra) {
    // The 1 is for the terminator, which the second copy brings along with the name. Each
    // candidate overwrites the one before.
    if (!Reserve(module->scratch, module->scratchCapacity, prefixLength + nameLength + std::size_t(extra) + 1)) {
        return nullptr;
    }
    std::memcpy(module->scratch, prefix, prefixLength);
    std::memcpy(module->scratch + prefixLength, name, nameLength + 1);
    return module->scratch;
}

} // namespace

bool ImagePathStart(ImageModule* module) {
    module->path = static_cast<char*>(EngineMalloc(kInitialCapacity));
    module->scratch = static_cast<char*>(EngineMalloc(kInitialCapacity));
    if (module->path == nullptr || module->scratch == nullptr) {
        ImagePathStop(module);
        return false;
    }
    module->path[0] = '\0';
    module->pathCapacity = kInitialCapacity;
    module->scratchCapacity = kInitialCapacity;
    return true;
}

void ImagePathStop(ImageModule* module) {
    EngineFree(module->path);
    EngineFree(module->scratch);
    module->path = nullptr;
    module->scratch = nullptr;
    module->pathCapacity = 0;
    module->scratchCapacity = 0;
}

// The answer on success is the caller's own pointer, not the stored copy.
const char* ImageSetPath(const char* path) {
    ImageModule* module = ImageModuleState();
    const std::size_t size = std::strlen(path) + 1;
    if (!Reserve(module->path, module->pathCapacity, size)) {
        return nullptr;
    }
    std::memcpy(module->path, path, size);
    return path;
}

const char* ImageGetPath() {
    return ImageModuleState()->path;
}

std::int32_t ImageForAllPathCandidates(const char* name, std::int32_t extra, ImagePathCallback callback, void* data) {
    ImageModule* module = ImageModuleState();
    const std::size_t nameLength = std::strlen(name);
    if (PathIsAbsolute(name) != 0 || module->path[0] == '\0') {
        char* candidate = Compose(module, "", 0, name, nameLength, extra);
        if (candidate == nullptr) {
            return 0;
        }
        callback(candidate, data);
        return 1;
    }
    // Entry and name are joined with nothing between them, so an entry has to carry its own slash:
    // "a/;b/" with "x" gives "a/x", then "b/x". An empty entry gives the bare name. `entry` points
    // into module->path, so the path must stay unchanged during the walk.
    for (const char* entry = module->path;;) {
        const char* end = std::strchr(entry, kSeparator);
        const std::size_t entryLength = end != nullptr ? std::size_t(end - entry) : std::strlen(entry);
        char* candidate = Compose(module, entry, entryLength, name, nameLength, extra);
        if (candidate == nullptr) {
            return 0;
        }
        // The answer is 1 whether the callback stopped the walk or the entries ran out.
        if (callback(candidate, data) == nullptr || end == nullptr) {
            return 1;
        }
        entry = end + 1;
    }
}

} // namespace engine
