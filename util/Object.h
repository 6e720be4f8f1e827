#pragma once

#include "util/ClassInfo.h"
#include "util/String.h"

#include <cstdint>

namespace QN_Util {

class ObjectStream;

// Root of every named, reference-counted, streamable object. An object starts with no reference; whoever
// keeps it takes one, and releasing the last one deletes it. The virtual operations keep this order, which
// every class that streams itself follows.
//
// The platform's objects (platform/ddraw/RefCounted.h) count the other way, starting with their creator's
// reference as the Windows interfaces they stand for do. The game's own objects start with none because their
// makers and caches hand them out without keeping one (Texture::Load gives the cached texture as it is, a stream
// makes objects it then holds), so the first holder's RefPtr takes the first reference either way.
class Object {
public:
    static constexpr ClassInfo classInfo{nullptr, "Object"};

    Object() = default;
    // A copy is a new object: it has the name but none of the references.
    Object(const Object& other) : name_(other.name_) {}
    Object& operator=(const Object& other);
    virtual ~Object() = 0;

    // This object when `name` equals its name exactly, else null.
    virtual Object* FindNamed(const String& name);
    // The record of the object's own class; every class returns its own.
    virtual const ClassInfo* GetClassInfo() const;
    // Reads the name: the class name in front of it was consumed by whoever chose the class.
    virtual void Read(ObjectStream& stream);
    // Writes the class name of the object's own class, then the name; subclasses append their fields.
    virtual void Write(ObjectStream& stream) const;
    virtual int GetMemorySize() const;
    // Exactly the number of bytes Write produces.
    virtual int GetSerializedSize() const;
    virtual std::uint8_t GetChecksum() const;

    const String& GetName() const { return name_; }
    void SetName(const String& name) { name_ = name; }

    // True when the object's class is `info`'s class or derives from it.
    bool IsKindOf(const ClassInfo* info) const;

    void AddRef() { ++refCount_; }
    // Drops one reference and deletes the object when it held the last one (the count was 1); answers the
    // count left. Releasing an object nobody referenced takes its count below zero and deletes nothing.
    int Release();
    int GetRefCount() const { return refCount_; }

private:
    String name_;
    std::int32_t refCount_ = 0;
};

// The root is registered although it cannot be made: a stream naming it reads nothing more of that record.
int RegisterClass_Object();

} // namespace QN_Util
