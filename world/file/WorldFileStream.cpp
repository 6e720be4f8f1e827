/*
 * Puts the world stream interface on top of a stdio file. A stream either opens and owns its file
 * or borrows one, and only the owned kind is closed here. Without a file, reads fail, BytesLeft is
 * 0 and Tell is -1, so callers need no separate check. The counter runs apart from the file
 * position: seeking does not move it, and Close sets it to zero.
 */
#include "world/file/WorldFileStream.h"

#include "world/FixedName.h"

WorldFileStream::WorldFileStream(const char* path, const char* mode) {
    CopyFixedName(path_, path);
    owned_ = platform::fs::OpenFile(path, mode);
    file_ = owned_.get();
    // Set only for a file opened here. A borrowed file leaves it false, which is what keeps Close
    // from touching that file.
    open_ = file_ != nullptr;
}

WorldFileStream::WorldFileStream(std::FILE* file) : file_(file) {}

WorldFileStream::~WorldFileStream() {
    Close();
}

bool WorldFileStream::Read(void* destination, std::int32_t size) {
    if (file_ == nullptr || size < 0) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    // The whole size is asked for as one item, so fread answers 1 or 0 and a short read counts as
    // a failure.
    const std::size_t items = std::fread(destination, static_cast<std::size_t>(size), 1, file_);
    counter_ += static_cast<std::int32_t>(items);
    return items == 1;
}

bool WorldFileStream::Write(const void* source, std::int32_t size, std::int32_t count) {
    if (file_ != nullptr && size > 0 && count > 0) {
        std::fwrite(source, static_cast<std::size_t>(size), static_cast<std::size_t>(count), file_);
    }
    // Advances by bytes, where Read advances by items: 21 items of 1 byte add 21, while reading 21
    // bytes adds 1.
    counter_ += size * count;
    return true;
}

bool WorldFileStream::Seek(std::int32_t offset, std::int32_t origin) {
    if (file_ != nullptr) {
        std::fseek(file_, offset, origin == kSeekCurrent ? SEEK_CUR : SEEK_SET);
    }
    return true;
}

std::int32_t WorldFileStream::Tell() {
    return file_ != nullptr ? static_cast<std::int32_t>(std::ftell(file_)) : -1;
}

std::int64_t WorldFileStream::BytesLeft() {
    if (file_ == nullptr) {
        return 0;
    }
    // The end is found by seeking there and back, so the caller's position is restored. A failure
    // gives 0, which makes size checks refuse rather than accept.
    const long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) {
        return 0;
    }
    const long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return end > here ? end - here : 0;
}

void WorldFileStream::Close() {
    if (open_) {
        owned_.reset();
        file_ = nullptr;
        open_ = false;
    }
    counter_ = 0;
}

bool WorldFileStream::ReadLine(char* buffer, std::int32_t length) {
    if (file_ == nullptr || length < 1) {
        return false;
    }
    std::int32_t stored = 0;
    int character = 0;
    // The length is tested before fgetc, so no character is taken from the file that the buffer
    // has no room for. The rest of a long line comes with the next call.
    while (stored < length - 1 && (character = std::fgetc(file_)) != EOF) {
        buffer[stored++] = static_cast<char>(character);
        if (character == '\n') {
            break;
        }
    }
    buffer[stored] = '\0';
    return stored > 0;
}
