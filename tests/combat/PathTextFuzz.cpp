#include "combat/PathText.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// Any text: a path whose points were all in the text, or none; its length then matches what it read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    const auto path = combat::ReadPathFromStream(text);
    if (path && (path->empty() || path->size() * 4 > size + 4)) {
        __builtin_trap();
    }
    return 0;
}
