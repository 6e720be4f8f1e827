/*
 * Opens, writes and measures stdio files. A failed open or write is tried again at once, without a
 * pause, and the error box appears only after the last try. FileMessage builds both error texts,
 * so a long path cannot push them past kFileMessageLength. Two text helpers stand apart from the
 * file work.
 */
#include "util/FileUtilities.h"

#include "engine/core/base/EngineInstance.h"
#include "util/ErrorBox.h"

#include <cstdio>

namespace QN_Util {

namespace {
constexpr int kTries = 3;
}

std::string FileMessage(std::string_view prefix, std::string_view path) {
    std::string message(prefix);
    message += path;
    if (message.size() > kFileMessageLength) {
        message.resize(kFileMessageLength);
    }
    return message;
}

platform::fs::FilePtr OpenFileRetry(std::string_view path, const char* mode) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (platform::fs::FilePtr file = platform::fs::OpenFile(path, mode)) {
            return file;
        }
    }
    ShowErrorBox(FileMessage("Unable to open ", path));
    return nullptr;
}

std::size_t WriteFileRetry(const void* data, std::size_t size, std::size_t count, std::FILE* file,
                           std::string_view name) {
    std::size_t written = 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int attempt = 0; attempt < kTries && written < count && size > 0; ++attempt) {
        // fwrite counts whole items, so with size 4 and 3 of 10 items written the next try starts
        // at byte 12 and asks for 7.
        written += std::fwrite(bytes + written * size, size, count - written, file);
    }
    if (written < count && size > 0) {
        ShowErrorBox(FileMessage("Unable to write to ", name));
    }
    return size > 0 ? written : count;
}

int GetOpenFileLength(std::FILE* file) {
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return static_cast<int>(length);
}

void MakeDotExtension(char* buffer, std::size_t size, const char* extension) {
    if (size == 0) {
        return;
    }
    // The size includes the terminating zero: a buffer of 4 given "dds" ends up as ".dd".
    std::snprintf(buffer, size, ".%s", extension);
}

int EngineStringLength(const char* text) {
    // The default functions step in while there is no engine or its table has no StrLength.
    const auto length = engine::engineInstance != nullptr && engine::engineInstance->stringFuncs.StrLength != nullptr
                            ? engine::engineInstance->stringFuncs.StrLength(text)
                            : engine::DefaultStringFunctions().StrLength(text);
    return static_cast<int>(length);
}

} // namespace QN_Util
