/*
 * Registers small plugins on the atomic so that tests can see extension data being read, written,
 * sized and initialised. Each plugin's callbacks find their block inside the object through the
 * offset they are given, and the accessors at the end reach the same blocks by asking for the
 * plugin's offset. AttachAtomicTestPlugins has to succeed before an atomic is created for those
 * accessors to have anything to refer to.
 */
#include "tests/engine/core/support/AtomicTestPlugins.h"

#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"

#include <cstring>

namespace enginetest {
namespace {

using namespace engine;

template <typename Block>
Block& Data(const void* object, std::int32_t offset) {
    // The write and size callbacks receive a const object while AtomicPluginData takes a mutable
    // one, hence the cast; those callbacks only read through it.
    return AtomicPluginData<Block>(const_cast<Atomic*>(static_cast<const Atomic*>(object)), offset);
}

Stream* ReadNumber(Stream* stream, std::uint32_t length, void* object, std::int32_t offset, std::int32_t) {
    // A sub-chunk shorter than 4 bytes is refused. From a longer one only the first 4 bytes are
    // consumed.
    return length >= 4 ? StreamReadInt32s(stream, &Data<std::int32_t>(object, offset), 4) : nullptr;
}

Stream* WriteNumber(Stream* stream, std::uint32_t, const void* object, std::int32_t offset, std::int32_t) {
    return StreamWriteInt32s(stream, &Data<std::int32_t>(object, offset), 4);
}

std::int32_t NumberSize(const void* object, std::int32_t offset, std::int32_t) {
    // A size of 0 stands for nothing to write.
    return Data<std::int32_t>(object, offset) != 0 ? 4 : 0;
}

Stream* ReadName(Stream* stream, std::uint32_t length, void* object, std::int32_t offset, std::int32_t) {
    AtomicName& name = Data<AtomicName>(object, offset);
    // Leaves room for the terminator: a length of 15 is kept whole, while 16 or more is cut to 15.
    // The bytes beyond that are left unread in the stream.
    const std::uint32_t kept = length < sizeof name.text ? length : sizeof name.text - 1;
    if (StreamRead(stream, name.text, kept) != kept) {
        return nullptr;
    }
    name.text[kept] = '\0';
    return stream;
}

Stream* WriteName(Stream* stream, std::uint32_t length, const void* object, std::int32_t offset, std::int32_t) {
    return StreamWrite(stream, Data<AtomicName>(object, offset).text, length);
}

std::int32_t NameSize(const void* object, std::int32_t offset, std::int32_t) {
    // The count excludes the terminator, which ReadName puts back, and the bound keeps the search
    // inside the 16 bytes.
    return static_cast<std::int32_t>(::strnlen(Data<AtomicName>(object, offset).text, sizeof(AtomicName::text)));
}

void* ClearName(void* object, std::int32_t offset, std::int32_t) {
    std::memset(&Data<AtomicName>(object, offset), 0, sizeof(AtomicName));
    return object;
}

void* ClearNumber(void* object, std::int32_t offset, std::int32_t) {
    Data<std::int32_t>(object, offset) = 0;
    return object;
}

void* MarkAlways(void* object, std::int32_t offset, std::int32_t) {
    Data<std::int32_t>(object, offset) = 1;
    return object;
}

Stream* ReadEightBytes(Stream* stream, std::uint32_t, void*, std::int32_t, std::int32_t) {
    char bytes[8];
    // The count is ignored, so the callback reports success even when fewer than 8 bytes are left.
    StreamRead(stream, bytes, sizeof bytes);
    return stream;
}

} // namespace

bool AttachAtomicTestPlugins() {
    // Each plugin is registered before its stream callbacks, and the chain stops at the first
    // failure, which registration reports as a negative value. The greedy plugin asks for no space
    // in the atomic.
    return WorldPluginAttach() && AtomicRegisterPlugin(4, kNumberPlugin, ClearNumber, nullptr, nullptr) >= 0 &&
           AtomicRegisterPluginStream(kNumberPlugin, ReadNumber, WriteNumber, NumberSize) >= 0 &&
           AtomicRegisterPlugin(sizeof(AtomicName), kNamePlugin, ClearName, nullptr, nullptr) >= 0 &&
           AtomicRegisterPluginStream(kNamePlugin, ReadName, WriteName, NameSize) >= 0 &&
           AtomicRegisterPlugin(4, kAlwaysPlugin, ClearNumber, nullptr, nullptr) >= 0 &&
           AtomicSetStreamAlwaysCallback(kAlwaysPlugin, MarkAlways) >= 0 &&
           AtomicRegisterPlugin(0, kGreedyPlugin, nullptr, nullptr, nullptr) >= 0 &&
           AtomicRegisterPluginStream(kGreedyPlugin, ReadEightBytes, nullptr, nullptr) >= 0;
}

std::int32_t& AtomicNumber(Atomic* atomic) {
    // The reference points into the atomic's own memory, so it must not be used after the atomic
    // is destroyed.
    return Data<std::int32_t>(atomic, AtomicGetPluginOffset(kNumberPlugin));
}

AtomicName& AtomicNameOf(Atomic* atomic) {
    return Data<AtomicName>(atomic, AtomicGetPluginOffset(kNamePlugin));
}

std::int32_t AtomicAlwaysRan(Atomic* atomic) {
    return Data<std::int32_t>(atomic, AtomicGetPluginOffset(kAlwaysPlugin));
}

} // namespace enginetest
