// The plugin's sub-chunk: the array count, then per array its name, format, element count and elements, strings
// with their lengths. Reading trusts no count beyond the bytes the sub-chunk holds and stops at the first fault,
// keeping what it read; the owner's extension reader then passes over the rest of the sub-chunk.

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/userdata/UserDataList.h"

#include <algorithm>

namespace engine {
namespace {

// The least an array takes in the stream: its name length, format and element count.
constexpr std::uint32_t kArrayHeadBytes = 12;
// The size of each length, count, format, integer and real in the stream, and so also the least
// one element can take.
constexpr std::uint32_t kWordBytes = 4;

// The bytes still to come in the sub-chunk.
struct Budget {
    // Every read checks `left` before taking from it, so the unsigned value cannot wrap below
    // zero.
    Stream* stream;
    std::uint32_t left;

    bool ReadWord(std::int32_t& value) {
        if (left < kWordBytes || StreamReadInt32s(stream, &value, kWordBytes) == nullptr) {
            return false;
        }
        left -= kWordBytes;
        return true;
    }

    // `length` bytes of text whose last byte becomes the terminator, whatever the stream holds there.
    bool ReadText(std::int32_t length, char*& text) {
        // A length of 0 is a valid absent text and leaves the pointer as it was, null in a fresh
        // array. A negative length, or one beyond the bytes left, fails before memory is asked
        // for.
        if (length <= 0 || static_cast<std::uint32_t>(length) > left) {
            return length == 0;
        }
        // Stored in the caller's slot at once, so the array owns the block and frees it even when
        // the read below fails.
        text = static_cast<char*>(EngineMalloc(static_cast<std::size_t>(length)));
        if (text == nullptr) {
            return false;
        }
        left -= static_cast<std::uint32_t>(length);
        if (StreamRead(stream, text, static_cast<std::uint32_t>(length)) != static_cast<std::uint32_t>(length)) {
            return false;
        }
        text[length - 1] = '\0';
        return true;
    }
};

bool ReadElements(Budget& budget, UserDataArray& array) {
    // Each element takes at least one word, so with 20 bytes left at most 20 / 4 = 5 elements are
    // accepted. This bounds the allocation below by the sub-chunk's real size.
    if (array.numElements < 0 || static_cast<std::uint32_t>(array.numElements) > budget.left / kWordBytes) {
        array.numElements = 0; // no elements were read
        return false;
    }
    if (array.numElements == 0) {
        return true;
    }
    const auto count = static_cast<std::size_t>(array.numElements);
    // Zeroed memory matters for strings: after a fault the slots not reached are null, and freeing
    // the array stays valid.
    array.data = EngineCalloc(count, UserDataElementBytes(array.format));
    if (array.data == nullptr) {
        array.numElements = 0;
        return false;
    }
    if (array.format != UserDataString) {
        // Cannot overflow, since the count was held to the remaining bytes divided by 4. Integers
        // and reals are read in one block, which needs their size in memory to equal the stream's
        // word.
        const auto bytes = static_cast<std::uint32_t>(count * kWordBytes);
        budget.left -= bytes;
        return array.format == UserDataInt
                   ? StreamReadInt32s(budget.stream, static_cast<std::int32_t*>(array.data), bytes) != nullptr
                   : StreamReadReals(budget.stream, static_cast<float*>(array.data), bytes) != nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        if (!budget.ReadWord(length) || !budget.ReadText(length, static_cast<char**>(array.data)[i])) {
            return false;
        }
    }
    return true;
}

// The order must match WriteArray: name, format, element count, elements. The format is checked
// before the elements because it decides their size and how they are later freed.
bool ReadArray(Budget& budget, UserDataArray& array) {
    std::int32_t nameLength = 0;
    if (!budget.ReadWord(nameLength) || !budget.ReadText(nameLength, array.name) || !budget.ReadWord(array.format)) {
        return false;
    }
    if (array.format < UserDataInt || array.format > UserDataString) {
        // Format 0 has no element size, so the array stays behind as an empty one, with only the
        // name already read.
        array.format = 0;
        return false;
    }
    return budget.ReadWord(array.numElements) && ReadElements(budget, array);
}

// The terminator is counted, so a null text gives 0, an empty one 1 and "abc" 4. That keeps null
// and empty apart in the stream.
std::int32_t TextBytes(const char* text) {
    return text == nullptr ? 0 : static_cast<std::int32_t>(engineInstance->stringFuncs.StrLength(text) + 1);
}

// Must count exactly what WriteArray puts out after the head. A string array holding "ab" and null
// takes (4 + 3) + (4 + 0) = 11 bytes.
std::int32_t ElementBytes(const UserDataArray& array) {
    if (array.numElements <= 0 || array.data == nullptr) {
        return 0;
    }
    if (array.format == UserDataInt || array.format == UserDataReal) {
        return array.numElements * static_cast<std::int32_t>(kWordBytes);
    }
    if (array.format != UserDataString) {
        return 0;
    }
    std::int32_t bytes = 0;
    for (std::int32_t i = 0; i < array.numElements; ++i) {
        bytes += static_cast<std::int32_t>(kWordBytes) + TextBytes(static_cast<char* const*>(array.data)[i]);
    }
    return bytes;
}

bool WriteText(Stream* stream, const char* text) {
    const std::int32_t length = TextBytes(text);
    return StreamWriteInt32s(stream, &length, kWordBytes) != nullptr &&
           (length == 0 || StreamWrite(stream, text, static_cast<std::uint32_t>(length)) != nullptr);
}

bool WriteArray(Stream* stream, const UserDataArray& array) {
    // Format and element count go out together after the name; ReadArray takes them as two
    // separate words.
    const std::int32_t head[2] = {array.format, array.numElements};
    if (!WriteText(stream, array.name) || StreamWriteInt32s(stream, head, sizeof(head)) == nullptr) {
        return false;
    }
    if (array.numElements <= 0 || array.data == nullptr) {
        return true;
    }
    // Used for integers and reals only; strings vary in length and are written one by one, each
    // with its own length word.
    const auto bytes = static_cast<std::uint32_t>(array.numElements) * kWordBytes;
    switch (array.format) {
        case UserDataInt:
            return StreamWriteInt32s(stream, static_cast<const std::int32_t*>(array.data), bytes) != nullptr;
        case UserDataReal:
            return StreamWriteReals(stream, static_cast<const float*>(array.data), bytes) != nullptr;
        case UserDataString:
            for (std::int32_t i = 0; i < array.numElements; ++i) {
                if (!WriteText(stream, static_cast<char* const*>(array.data)[i])) {
                    return false;
                }
            }
            return true;
        default:
            // An unknown format writes its head and no elements, matching the 0 that ElementBytes
            // answers for it.
            return true;
    }
}

} // namespace

Stream* UserDataStreamRead(Stream* stream, std::uint32_t length, void* owner, std::int32_t offset, std::int32_t) {
    UserDataList& list = UserDataListAt(owner, offset);
    // The owner may already hold arrays; what the stream brings replaces them and is not appended.
    UserDataFreeList(list);
    Budget budget{stream, length};
    std::int32_t count = 0;
    if (!budget.ReadWord(count) || count <= 0) {
        return stream;
    }
    // A count beyond what the sub-chunk can hold gets only the records it can: the arrays really there still read.
    count = static_cast<std::int32_t>(std::min(static_cast<std::uint32_t>(count), budget.left / kArrayHeadBytes));
    // With 30 bytes left, a stored count of 1000 becomes 30 / 12 = 2. Fewer than 12 bytes left
    // gives 0, and nothing is allocated.
    if (count == 0) {
        return stream;
    }
    list.arrays = static_cast<UserDataArray*>(EngineCalloc(static_cast<std::size_t>(count), sizeof(UserDataArray)));
    if (list.arrays == nullptr) {
        return stream;
    }
    // Set in full before reading, so a half-read array is freed with the list. Arrays after a
    // fault stay zeroed: they count as entries, without name, format or data.
    list.count = count;
    for (std::int32_t i = 0; i < count && ReadArray(budget, list.arrays[i]); ++i) {
    }
    // The stream is handed back after a fault as well, so damaged user data does not by itself
    // fail the owner's reading.
    return stream;
}

// Writes the count even for an empty list, and answers null at the first failed write.
Stream* UserDataStreamWrite(Stream* stream, std::uint32_t, const void* owner, std::int32_t offset, std::int32_t) {
    const UserDataList& list = UserDataListAt(owner, offset);
    if (StreamWriteInt32s(stream, &list.count, kWordBytes) == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < list.count; ++i) {
        if (!WriteArray(stream, list.arrays[i])) {
            return nullptr;
        }
    }
    return stream;
}

// Mirrors UserDataStreamWrite without writing, so a change to the layout must be made in both. One
// array named "id" with three integers gives 4 + (4 + 3) + 8 + 12 = 31; an empty list gives 4.
std::int32_t UserDataStreamGetSize(const void* owner, std::int32_t offset, std::int32_t) {
    const UserDataList& list = UserDataListAt(owner, offset);
    std::int32_t size = static_cast<std::int32_t>(kWordBytes);
    for (std::int32_t i = 0; i < list.count; ++i) {
        const UserDataArray& array = list.arrays[i];
        size += static_cast<std::int32_t>(kWordBytes) + TextBytes(array.name) +
                2 * static_cast<std::int32_t>(kWordBytes) + ElementBytes(array);
    }
    return size;
}

} // namespace engine
