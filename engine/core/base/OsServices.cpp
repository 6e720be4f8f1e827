/*
 * Formats the current local time as text and tells whether a Windows path is absolute.
 */
#include "engine/core/base/OsServices.h"

#include <cstring>
#include <ctime>

namespace engine {

char* OsGetTimeText(char* buffer, std::size_t bufferSize) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64];
    if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) {
        return nullptr;
    }
    const std::size_t length = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
    // The size is tested before 1 is subtracted, so 0 cannot wrap. The usual 25 characters fit in
    // 27 bytes but are refused at 26, and the buffer then stays unchanged.
    if (length == 0 || bufferSize < 2 || length >= bufferSize - 1) {
        return nullptr;
    }
    std::memcpy(buffer, text, length + 1);
    return buffer;
}

int PathIsAbsolute(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    const char first = path[0];
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    return (first == '\\' || (letter && path[1] == ':')) ? 1 : 0;
}

} // namespace engine
