// Writes the seeds of the chunk-file fuzz target into a folder, with the engine's own writers: files of
// atomics whose extension chunks hold the test plugins' data.

#include "engine/core/Stream.h"
#include "platform/fs/FileSystem.h"
#include "tests/engine/core/AtomicTestPlugins.h"
#include "tests/engine/core/ScriptedDevice.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace engine;
using namespace enginetest;

struct AtomicContent {
    std::int32_t number;
    const char* name;
};

// The atomics are written one after another in vector order with no count in front, so a reader
// has to go on until the stream yields no further atomic. A failed open returns before any atomic
// exists.
bool WriteSeed(const char* fileName, const std::vector<AtomicContent>& atomics) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, fileName);
    if (stream == nullptr) {
        return false;
    }
    bool written = true;
    for (const AtomicContent& content : atomics) {
        Atomic* atomic = AtomicCreate();
        atomic->frameIndex = 0;
        atomic->flags = 5;
        AtomicNumber(atomic) = content.number;
        // Cuts a longer name to the array's size and still ends it with a zero.
        std::snprintf(AtomicNameOf(atomic).text, sizeof(AtomicName::text), "%s", content.name);
        // After one failed write the short circuit skips the later writes, while the loop still
        // creates and destroys their atomics.
        written = written && AtomicStreamWrite(atomic, stream) != nullptr;
        AtomicDestroy(atomic);
    }
    // Closing comes first in the expression, so a failed write cannot skip it; a failed close
    // fails the seed as well.
    return StreamClose(stream, nullptr) != 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    // With the folder made current, the seeds can be opened by bare file name.
    if (argc != 2 || !platform::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "usage: %s <existing folder>\n", argv[0]);
        return 2;
    }
    if (!StartEngineOnScriptedDevice(AttachAtomicTestPlugins)) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    const bool written = WriteSeed("empty-extension.dff", {{0, ""}}) && WriteSeed("number.dff", {{22005, ""}}) &&
                         WriteSeed("name.dff", {{0, "Turret"}}) &&
                         WriteSeed("three-atomics.dff", {{1, "Hull"}, {0, ""}, {-7, "Gun barrel long"}});
    ShutDownEngine();
    if (!written) {
        std::fprintf(stderr, "a seed could not be written\n");
        return 1;
    }
    return 0;
}
