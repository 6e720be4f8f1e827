/*
 * Keeps a list of reference-counted objects and turns it into bytes and back. For writing, each
 * object streams itself through the Write calls, which append to written_, and TakeWritten hands
 * the result over. For reading, Parse points reading_ at the caller's bytes, and ReadObject takes
 * a class name, makes the object through the registry and lets it read its own fields, moving
 * position_ along. A failed read sets failed_, which makes later reads fail too until the next
 * Parse. A saved file is the same bytes behind a version header.
 */
#include "util/ObjectStream.h"

#include "platform/codepage/CodePage.h"
#include "platform/fs/FileSystem.h"
#include "util/ClassRegistry.h"
#include "util/FileBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdio>

namespace QN_Util {
namespace {

using platform::codepage::CodePage;

// The version header: the major and the minor version, a dword each, of which only the low byte counts.
constexpr std::size_t kMajorVersionOffset = 0;
constexpr std::size_t kMinorVersionOffset = 4;
constexpr std::size_t kHeaderSize = 8;
constexpr int kBitsPerByte = 8;

// Real records nest a few levels (a battle holds groups, groups hold soldiers); a hostile stream could nest
// one inside the other until the reader's stack ran out.
constexpr int kMaxNesting = 32;

} // namespace

// Refusing duplicates means that one RemoveObject takes an object out of the list for good.
// Refusing null lets Parse pass on a record that produced no object.
bool ObjectStream::AddObject(Object* object) {
    if (object == nullptr || HasObject(object)) {
        return false;
    }
    objects_.emplace_back(object);
    return true;
}

bool ObjectStream::RemoveObject(Object* object) {
    const auto found = std::find_if(objects_.begin(), objects_.end(),
                                    [object](const RefPtr<Object>& held) { return held.Get() == object; });
    if (object == nullptr || found == objects_.end()) {
        return false;
    }
    objects_.erase(found);
    return true;
}

void ObjectStream::Clear() {
    // Released in list order, which the standard containers do not promise for clear().
    for (RefPtr<Object>& object : objects_) {
        object.Reset();
    }
    objects_.clear();
}

Object* ObjectStream::GetObject(int index) const {
    return index >= 0 && index < GetObjectCount() ? objects_[static_cast<std::size_t>(index)].Get() : nullptr;
}

bool ObjectStream::HasObject(const Object* object) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [object](const RefPtr<Object>& held) { return held.Get() == object; });
}

int ObjectStream::GetSerializedSize() const {
    int size = 0;
    for (const RefPtr<Object>& object : objects_) {
        size += object->GetSerializedSize();
    }
    return size;
}

int ObjectStream::GetMemorySize() const {
    int size = 0;
    for (const RefPtr<Object>& object : objects_) {
        size += object->GetMemorySize();
    }
    return size;
}

std::vector<std::uint8_t> ObjectStream::TakeWritten() {
    std::vector<std::uint8_t> bytes = std::move(written_);
    // A moved-from vector has no promised content, so it is emptied explicitly before the next
    // write.
    written_.clear();
    return bytes;
}

void ObjectStream::WriteObjects() {
    // The reserve only saves reallocations. A negative total would turn into a huge size_t, so it
    // counts as 0.
    written_.reserve(written_.size() + static_cast<std::size_t>(std::max(GetSerializedSize(), 0)));
    for (const RefPtr<Object>& object : objects_) {
        object->Write(*this);
    }
}

bool ObjectStream::Serialize(std::vector<std::uint8_t>& bytes) {
    // Drops bytes left by earlier direct writes, which would otherwise end up in front of the
    // first record.
    written_.clear();
    WriteObjects();
    bytes = TakeWritten();
    return true;
}

// The old objects are released before anything is read, so a failed parse does not bring them
// back; the records read before the failure stay in the list. With `start` at or past the end
// nothing is read and the answer is true.
bool ObjectStream::Parse(std::span<const std::uint8_t> bytes, std::size_t start) {
    Clear();
    reading_ = bytes;
    position_ = start;
    failed_ = false;
    bool parsed = true;
    while (parsed && position_ < reading_.size()) {
        RefPtr<Object> object;
        parsed = ReadObject(object);
        AddObject(object.Get());
    }
    // The span does not own the bytes, so it is dropped before the caller can free them.
    reading_ = {};
    position_ = 0;
    return parsed;
}

bool ObjectStream::SaveFile(const String& fileName) {
    written_.clear();
    WriteDword(kVersionMajor);
    WriteDword(kVersionMinor);
    WriteObjects();
    // The temporary vector lives until the call returns, long enough for the span made from it.
    return ReplaceFileBytes(fileName.ToChars(), TakeWritten());
}

bool ObjectStream::LoadFile(const String& fileName) {
    const auto file = ReadFileBytes(fileName.ToChars());
    if (!file || file->size() < kHeaderSize) {
        return false;
    }
    versionMajor_ = (*file)[kMajorVersionOffset];
    versionMinor_ = (*file)[kMinorVersionOffset];
    // Checked before Parse, so a file refused here leaves the present objects in place, though the
    // version fields already hold the file's values.
    if (versionMajor_ >= kVersionMajorLimit || versionMinor_ >= kVersionMinorLimit) {
        return false;
    }
    return Parse(*file, kHeaderSize);
}

void ObjectStream::WriteDword(std::int32_t value) {
    WriteDword(static_cast<std::uint32_t>(value));
}

void ObjectStream::WriteDword(std::uint32_t value) {
    for (int byte = 0; byte < kDwordSize; ++byte) {
        // Lowest byte first on any machine: 0x12345678 goes out as 78 56 34 12.
        written_.push_back(static_cast<std::uint8_t>(value >> byte * kBitsPerByte));
    }
}

void ObjectStream::WriteDword(float value) {
    WriteDword(std::bit_cast<std::uint32_t>(value));
}

void ObjectStream::WriteByte(std::uint8_t value) {
    written_.push_back(value);
}

void ObjectStream::WriteByte(bool value) {
    WriteByte(static_cast<std::uint8_t>(value ? 1 : 0));
}

void ObjectStream::WriteString(const String& text) {
    // ReadString takes this length as a count of bytes, so the conversion below has to give one
    // byte per character.
    WriteDword(static_cast<std::int32_t>(text.Length()));
    const std::string bytes = platform::codepage::FromUtf16(text.Text(), CodePage::Windows1252);
    written_.insert(written_.end(), bytes.begin(), bytes.end());
}

void ObjectStream::WriteBytes(std::span<const std::uint8_t> bytes) {
    written_.insert(written_.end(), bytes.begin(), bytes.end());
}

bool ObjectStream::Fail() {
    failed_ = true;
    return false;
}

// All or nothing: either the whole span is filled and the position moves on, or the span is
// zeroed, the position stays and the stream fails. With 10 bytes and position 8, a request for 4
// fails because 4 > 2. Testing the position first keeps the subtraction from wrapping.
bool ObjectStream::Take(std::span<std::uint8_t> bytes) {
    if (failed_ || position_ > reading_.size() || bytes.size() > reading_.size() - position_) {
        std::fill(bytes.begin(), bytes.end(), 0);
        return Fail();
    }
    std::copy_n(reading_.begin() + static_cast<std::ptrdiff_t>(position_), bytes.size(), bytes.begin());
    position_ += bytes.size();
    return true;
}

bool ObjectStream::ReadDword(std::uint32_t& value) {
    std::array<std::uint8_t, kDwordSize> bytes{};
    const bool read = Take(bytes);
    value = 0;
    // Starts from the last byte, the highest one, to undo WriteDword. After a failed Take the
    // bytes are zero, and so is the value.
    for (int byte = kDwordSize - 1; byte >= 0; --byte) {
        value = value << kBitsPerByte | bytes[static_cast<std::size_t>(byte)];
    }
    return read;
}

bool ObjectStream::ReadDword(std::int32_t& value) {
    std::uint32_t bits = 0;
    const bool read = ReadDword(bits);
    value = static_cast<std::int32_t>(bits);
    return read;
}

bool ObjectStream::ReadDword(float& value) {
    std::uint32_t bits = 0;
    const bool read = ReadDword(bits);
    value = std::bit_cast<float>(bits);
    return read;
}

bool ObjectStream::ReadByte(std::uint8_t& value) {
    return Take(std::span(&value, 1));
}

bool ObjectStream::ReadByte(bool& value) {
    std::uint8_t byte = 0;
    const bool read = ReadByte(byte);
    value = byte != 0;
    return read;
}

bool ObjectStream::ReadString(String& text) {
    text = String();
    std::int32_t count = 0;
    if (!ReadDword(count)) {
        return false;
    }
    // A negative length also counts as an empty text, which keeps the cast below from producing a
    // huge size.
    if (count < 1) {
        return true;
    }
    if (static_cast<std::size_t>(count) > reading_.size() - position_) {
        return Fail();
    }
    const auto bytes = reading_.subspan(position_, static_cast<std::size_t>(count));
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    text = String(platform::codepage::ToUtf16(std::string(bytes.begin(), end), CodePage::Windows1252));
    // The text stops at its first zero byte, but the whole count is skipped: a count of 5 over
    // "ab", a zero and "cd" gives "ab" and moves on by 5, so the next field lines up.
    position_ += bytes.size();
    return true;
}

bool ObjectStream::ReadBytes(std::span<std::uint8_t> bytes) {
    return Take(bytes);
}

bool ObjectStream::ReadObject(RefPtr<Object>& object) {
    object.Reset();
    String className;
    if (!ReadString(className)) {
        return false;
    }
    const ClassRegistry::Creator create = ClassRegistry::Find(className);
    // A record carries no total length, so one of an unknown class cannot be skipped and the
    // stream has to fail.
    if (create == nullptr || nesting_ >= kMaxNesting) {
        return Fail();
    }
    object = create();
    // A creator may give null; the record then ends after its class name and still counts as read.
    if (object) {
        ++nesting_;
        object->Read(*this);
        --nesting_;
    }
    // Object::Read returns nothing, so failed_ is how its failure shows here; the half-read object
    // is let go.
    if (failed_) {
        object.Reset();
        return false;
    }
    return true;
}

int FileSizeOf(const String& fileName) {
    const platform::fs::FilePtr file = platform::fs::OpenFile(fileName.ToChars(), "rb");
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return 0;
    }
    const long size = std::ftell(file.get());
    // Failures give 0, the same as an empty file, and a size beyond int is capped at INT_MAX.
    return size < 0 ? 0 : static_cast<int>(std::min<long>(size, INT_MAX));
}

} // namespace QN_Util
