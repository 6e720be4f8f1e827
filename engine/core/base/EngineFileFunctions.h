#pragma once

#include <cstddef>
#include <cstdio>

namespace engine {

// The engine's files. Names are Windows names, matched without regard to case; they come from data (the
// textures a model names) as often as from the program, so none may be absolute or climb out of the
// current folder.
struct EngineFileFunctions {
    int (*FileExists)(const char* name); // 1 only for a regular file
    std::FILE* (*FileOpen)(const char* name, const char* mode);
    int (*FileClose)(std::FILE* file);
    std::size_t (*FileRead)(void* buffer, std::size_t itemSize, std::size_t itemCount, std::FILE* file);
    std::size_t (*FileWrite)(const void* buffer, std::size_t itemSize, std::size_t itemCount, std::FILE* file);
    char* (*FileGetLine)(char* buffer, int bufferSize, std::FILE* file);
    int (*FilePutText)(const char* text, std::FILE* file);
    int (*FileAtEnd)(std::FILE* file);
    int (*FileSeek)(std::FILE* file, long offset, int origin);
    int (*FileFlush)(std::FILE* file);
    long (*FileTell)(std::FILE* file);
};

EngineFileFunctions DefaultFileFunctions();

} // namespace engine
