#pragma once

#include "util/Object.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace QN_Util {

// Turns a list of objects into bytes and back: for each object its class name, its name and its fields,
// little-endian and unpadded. Files (options, saved games, replays) put the version header 1, 80 in front;
// network messages are the bare records. Reading recreates every object through the class registry.
//
// Every field read checks the bytes left. A read that runs out, or a record that goes wrong in another way,
// fails the stream: later reads give zeros and empty strings, and Parse drops the half-read object and
// answers false.
class ObjectStream {
public:
    static constexpr std::int32_t kVersionMajor = 1;
    static constexpr std::int32_t kVersionMinor = 80;
    // A file whose version reaches either is refused.
    static constexpr std::int32_t kVersionMajorLimit = 10;
    static constexpr std::int32_t kVersionMinorLimit = 100;
    // The bytes of a dword field; a string is its length in one, then its characters.
    static constexpr int kDwordSize = 4;

    ObjectStream() = default;
    ObjectStream(const ObjectStream&) = delete;
    ObjectStream& operator=(const ObjectStream&) = delete;
    ~ObjectStream() { Clear(); }

    // The stream holds each object once, with one reference.
    bool AddObject(Object* object);
    bool RemoveObject(Object* object);
    void Clear();
    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    Object* GetObject(int index) const;
    bool HasObject(const Object* object) const;
    int GetSerializedSize() const;
    int GetMemorySize() const;

    // The records of every held object, in list order.
    bool Serialize(std::vector<std::uint8_t>& bytes);
    // Replaces the list with the objects recorded in `bytes` from `start` on. False at a class name that is
    // not registered or at a broken record; the objects read before it stay in the list.
    bool Parse(std::span<const std::uint8_t> bytes, std::size_t start = 0);
    // Writes the header and the records; the file is replaced only once all of it is written.
    bool SaveFile(const String& fileName);
    // Reads a file that SaveFile wrote. False when it is shorter than its header, has an unknown version
    // (the version fields keep what was read) or does not parse; the objects read before a fault stay.
    bool LoadFile(const String& fileName);
    std::int32_t GetVersionMajor() const { return versionMajor_; }
    std::int32_t GetVersionMinor() const { return versionMinor_; }

    // Fields, for the classes' Read and Write.
    void WriteDword(std::int32_t value);
    void WriteDword(std::uint32_t value);
    void WriteDword(float value);
    void WriteByte(std::uint8_t value);
    void WriteByte(bool value);
    // The character count, then the text in code page 1252.
    void WriteString(const String& text);
    // A block of fixed size, as its class lays it out.
    void WriteBytes(std::span<const std::uint8_t> bytes);

    bool ReadDword(std::int32_t& value);
    bool ReadDword(std::uint32_t& value);
    bool ReadDword(float& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadByte(bool& value);
    // A count below 1 is the empty string; a count beyond the bytes left fails the stream. The text ends at
    // a zero byte, but the whole count is consumed.
    bool ReadString(String& text);
    bool ReadBytes(std::span<std::uint8_t> bytes);
    // One complete record, made through the class registry: the way containers read the objects nested in
    // them. False for an unregistered class name or a broken record; `object` is then null, and it is also
    // null for a registered class that cannot be made.
    bool ReadObject(RefPtr<Object>& object);
    bool HasFailed() const { return failed_; }
    // Fails the stream as a short read does: for a record that reads whole but holds what its class refuses.
    bool Fail();
    // The bytes not yet read; what a counted list may at most take.
    std::size_t BytesLeft() const { return position_ < reading_.size() ? reading_.size() - position_ : 0; }

private:
    // Appends every held object's record to the bytes being written.
    void WriteObjects();
    std::vector<std::uint8_t> TakeWritten();
    bool Take(std::span<std::uint8_t> bytes);

    std::int32_t versionMajor_ = kVersionMajor;
    std::int32_t versionMinor_ = kVersionMinor;
    std::vector<RefPtr<Object>> objects_;
    std::vector<std::uint8_t> written_;
    std::span<const std::uint8_t> reading_;
    std::size_t position_ = 0;
    int nesting_ = 0;
    bool failed_ = false;
};

// The size of the named file in bytes; 0 when there is no such file.
int FileSizeOf(const String& fileName);

} // namespace QN_Util
