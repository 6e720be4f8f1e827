/*
 * Fills the table through which the engine reaches its files. Existence tests and opening go
 * through the platform file system, both with Origin::Outside, while the remaining slots work
 * directly on the C stream that opening returned.
 */
#include "engine/core/base/EngineFileFunctions.h"

#include "platform/fs/FileSystem.h"

namespace engine {
namespace {

using platform::fs::Origin;

int Exists(const char* name) {
    return name != nullptr && platform::fs::FileExists(name, Origin::Outside) ? 1 : 0;
}

std::FILE* Open(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) {
        return nullptr;
    }
    // release() hands the bare stream to the caller, who then owns it and must end it with
    // FileClose.
    return platform::fs::OpenFile(name, mode, Origin::Outside).release();
}

} // namespace

// Every other slot is the C library's buffered file operation of the same meaning.
EngineFileFunctions DefaultFileFunctions() {
    EngineFileFunctions functions{};
    functions.FileExists = Exists;
    functions.FileOpen = Open;
    functions.FileClose = [](std::FILE* file) { return std::fclose(file); };
    functions.FileRead = [](void* buffer, std::size_t itemSize, std::size_t itemCount, std::FILE* file) {
        return std::fread(buffer, itemSize, itemCount, file);
    };
    functions.FileWrite = [](const void* buffer, std::size_t itemSize, std::size_t itemCount, std::FILE* file) {
        return std::fwrite(buffer, itemSize, itemCount, file);
    };
    // fgets stores at most bufferSize - 1 characters and keeps the line feed, so a longer line
    // arrives in pieces.
    functions.FileGetLine = [](char* buffer, int bufferSize, std::FILE* file) {
        return std::fgets(buffer, bufferSize, file);
    };
    functions.FilePutText = [](const char* text, std::FILE* file) { return std::fputs(text, file); };
    // This turns nonzero only after a read has hit the end, not on reaching the last byte.
    functions.FileAtEnd = [](std::FILE* file) { return std::feof(file); };
    functions.FileSeek = [](std::FILE* file, long offset, int origin) { return std::fseek(file, offset, origin); };
    functions.FileFlush = [](std::FILE* file) { return std::fflush(file); };
    functions.FileTell = [](std::FILE* file) { return std::ftell(file); };
    return functions;
}

} // namespace engine
