#pragma once

#include "platform/fs/FileSystem.h"
#include "world/file/WorldStream.h"

#include <array>
#include <cstdint>
#include <cstdio>

// The world file on disk. Reads take one whole item or nothing; the counter tells how many bytes were written, or
// items read, since the stream opened.
class WorldFileStream : public WorldStream {
public:
    static constexpr std::size_t kPathSize = 300;

    // Opens `path` (a name of the game's data, kept inside the install folder) with a stdio mode: "rb" or "wb".
    WorldFileStream(const char* path, const char* mode);
    // Wraps a file another owner opened: the path is empty and Close leaves the file open.
    explicit WorldFileStream(std::FILE* file);
    ~WorldFileStream() override;
    WorldFileStream(const WorldFileStream&) = delete;
    WorldFileStream& operator=(const WorldFileStream&) = delete;

    bool IsOpen() const { return open_; }
    bool Read(void* destination, std::int32_t size) override;
    bool Write(const void* source, std::int32_t size, std::int32_t count) override;
    bool Seek(std::int32_t offset, std::int32_t origin) override;
    std::int32_t Tell() override;
    std::int64_t BytesLeft() override;
    const char* Path() const override { return path_.data(); }
    std::int32_t Position() const { return counter_; }
    std::FILE* File() const { return file_; }
    void Close();
    // Characters up to and including a new line, at most `length` - 1 of them, then a terminator; false at the end
    // of the file with nothing read.
    bool ReadLine(char* buffer, std::int32_t length);

private:
    std::int32_t counter_ = 0;
    std::array<char, kPathSize> path_{};
    platform::fs::FilePtr owned_;
    std::FILE* file_ = nullptr;
    bool open_ = false;
};
