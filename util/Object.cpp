/*
 * Gives the root class its naming, streaming, class test and reference counting. Write and
 * GetSerializedSize go through the virtual GetClassInfo, so a derived object is streamed under its
 * own class name.
 */
#include "util/Object.h"

#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"

#include <cstring>

namespace QN_Util {
namespace {

// The initializer makes the registration run at start-up; the value itself means nothing.
[[maybe_unused]] const int registered = RegisterClass_Object();

// The memory an object's record takes besides its name's characters.
constexpr int kRecordSize = 36;
// The class name and the object's name, each streamed after its length.
constexpr int kStreamedStrings = 2;

} // namespace

Object& Object::operator=(const Object& other) {
    // The count is left alone, since it belongs to the holders of this object.
    name_ = other.name_;
    return *this;
}

Object::~Object() = default;

Object* Object::FindNamed(const String& name) {
    return name == name_ ? this : nullptr;
}

const ClassInfo* Object::GetClassInfo() const {
    return &classInfo;
}

void Object::Read(ObjectStream& stream) {
    stream.ReadString(name_);
}

void Object::Write(ObjectStream& stream) const {
    stream.WriteString(GetClassInfo()->name);
    stream.WriteString(name_);
}

int Object::GetMemorySize() const {
    return name_.Length() + kRecordSize;
}

int Object::GetSerializedSize() const {
    // Must stay in step with Write: class "Object" named "Bob" takes 6 + 3 + 2 * 4 = 17 bytes.
    return static_cast<int>(std::strlen(GetClassInfo()->name)) + name_.Length() +
           kStreamedStrings * ObjectStream::kDwordSize;
}

std::uint8_t Object::GetChecksum() const {
    return 0;
}

bool Object::IsKindOf(const ClassInfo* info) const {
    for (const ClassInfo* record = GetClassInfo(); record != nullptr; record = record->base) {
        // Records are compared by address, so a class needs exactly one.
        if (record == info) {
            return true;
        }
    }
    return false;
}

int Object::Release() {
    if (refCount_-- == 1) {
        delete this;
        return 0;
    }
    return refCount_;
}

int RegisterClass_Object() {
    ClassRegistry::Register(Object::classInfo.name, CreateNothing);
    return 0;
}

} // namespace QN_Util
