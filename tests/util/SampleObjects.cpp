/*
 * Streams two sample classes, one with plain fields and one that nests other objects, and
 * registers both by name. Read, Write and GetSerializedSize of a class describe the same layout
 * and have to change together: the base part comes first, then the fields in a fixed order.
 */
#include "tests/util/SampleObjects.h"

#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"

namespace testsupport {

void SampleUnit::Read(ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadDword(strength);
    stream.ReadDword(serial);
    stream.ReadDword(heading);
    stream.ReadByte(ready);
    stream.ReadByte(rank);
    stream.ReadString(callsign);
    stream.ReadBytes(marks);
}

void SampleUnit::Write(ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(strength);
    stream.WriteDword(serial);
    stream.WriteDword(heading);
    stream.WriteByte(ready);
    stream.WriteByte(rank);
    stream.WriteString(callsign);
    stream.WriteBytes(marks);
}

// Strings take a 4-byte length plus one byte per character. With a three-letter callsign this adds
// 14 + 4 + 3 + 3 = 24 bytes to the base part.
int SampleUnit::GetSerializedSize() const {
    return Object::GetSerializedSize() + 4 + 4 + 4 + 1 + 1 + 4 + callsign.Length() + static_cast<int>(marks.size());
}

void SampleGroup::Read(ObjectStream& stream) {
    Object::Read(stream);
    // Reading replaces the members, so an object that is read twice does not collect them twice.
    members.clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
    // The count comes from the stream, so a failure ends the loop early however large it is. A
    // negative count reads no members.
    for (std::int32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        RefPtr<QN_Util::Object> member;
        if (stream.ReadObject(member) && member) {
            members.push_back(member);
        }
    }
}

void SampleGroup::Write(ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(static_cast<std::int32_t>(members.size()));
    // Members must not be null here or in the size below; Read keeps only objects it really got.
    for (const RefPtr<QN_Util::Object>& member : members) {
        member->Write(stream);
    }
}

int SampleGroup::GetSerializedSize() const {
    int size = Object::GetSerializedSize() + 4;
    for (const RefPtr<QN_Util::Object>& member : members) {
        size += member->GetSerializedSize();
    }
    return size;
}

void RegisterSampleClasses() {
    QN_Util::ClassRegistry::Register(SampleUnit::classInfo.name, QN_Util::CreateObject<SampleUnit>);
    QN_Util::ClassRegistry::Register(SampleGroup::classInfo.name, QN_Util::CreateObject<SampleGroup>);
}

} // namespace testsupport
