/*
 * Keeps a separately allocated, zero-terminated name for each atomic, reached through a pointer in
 * the atomic's plugin block. The block starts as null, is filled by AtomicSetName or by the stream
 * reader, and is freed on replacement or when the atomic is destroyed. AttachNamePlugin has to run
 * first, since the offset it stores is what the getter and setter use to find the block.
 */
#include "engine/world/toolkits/names/AtomicName.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"

#include <cstddef>

namespace engine {

std::int32_t NamePluginOffset = -1;

namespace {

char*& NameAt(const void* atomic, std::int32_t offset) {
    return *reinterpret_cast<char**>(static_cast<std::byte*>(const_cast<void*>(atomic)) + offset);
}

void* Construct(void* atomic, std::int32_t offset, std::int32_t) {
    NameAt(atomic, offset) = nullptr;
    return atomic;
}

void* Destruct(void* atomic, std::int32_t offset, std::int32_t) {
    char*& name = NameAt(atomic, offset);
    if (name != nullptr) {
        EngineFree(name);
        name = nullptr;
    }
    return atomic;
}

std::int32_t GetSize(const void* atomic, std::int32_t offset, std::int32_t) {
    const char* name = NameAt(atomic, offset);
    // The terminator is counted, so "door" takes 5 bytes; 0 stands for no name.
    return name == nullptr ? 0 : static_cast<std::int32_t>(engineInstance->stringFuncs.StrLength(name) + 1);
}

// Copies straight from the name, so the length must not exceed what GetSize reports.
Stream* Write(Stream* stream, std::uint32_t length, const void* atomic, std::int32_t offset, std::int32_t) {
    return StreamWrite(stream, NameAt(atomic, offset), length);
}

// The record's bytes are always consumed; the name always ends in a zero, whatever the file holds, and a record
// that cannot be held leaves the atomic without a name.
Stream* Read(Stream* stream, std::uint32_t length, void* atomic, std::int32_t offset, std::int32_t) {
    char*& name = NameAt(atomic, offset);
    // The old name goes before anything is read, so a failed read leaves the atomic without a
    // name, not with a stale one.
    if (name != nullptr) {
        EngineFree(name);
        name = nullptr;
    }
    if (length == 0) {
        return stream;
    }
    // One extra byte leaves room for the added terminator. The sum is made in size_t, so where
    // that is 64 bits wide the largest length does not wrap to 0.
    auto* text = static_cast<char*>(EngineMalloc(std::size_t{length} + 1));
    if (text == nullptr) {
        return StreamSkip(stream, length);
    }
    if (StreamRead(stream, text, length) != length) {
        EngineFree(text);
        return nullptr;
    }
    text[length] = '\0';
    name = text;
    return stream;
}

} // namespace

std::int32_t AttachNamePlugin() {
    NamePluginOffset = AtomicRegisterPlugin(sizeof(char*), kAtomicNamePluginId, Construct, Destruct, nullptr);
    AtomicRegisterPluginStream(kAtomicNamePluginId, Read, Write, GetSize);
    return NamePluginOffset;
}

const char* AtomicGetName(const Atomic* atomic) {
    return NamePluginOffset > 0 ? NameAt(atomic, NamePluginOffset) : nullptr;
}

const char* AtomicSetName(Atomic* atomic, const char* text) {
    if (NamePluginOffset <= 0 || text == nullptr || text[0] == '\0') {
        return nullptr;
    }
    const std::size_t size = engineInstance->stringFuncs.StrLength(text) + 1;
    auto* copy = static_cast<char*>(EngineMalloc(size));
    if (copy == nullptr) {
        return nullptr;
    }
    // The copy is finished before the old name is freed, so the text may be the atomic's own
    // current name. The result is the caller's pointer, not the stored copy.
    engineInstance->stringFuncs.StrCopy(copy, size, text);
    char*& name = NameAt(atomic, NamePluginOffset);
    if (name != nullptr) {
        EngineFree(name);
    }
    name = copy;
    return text;
}

} // namespace engine
