#pragma once

#include "util/String.h"

#include <vector>

namespace QN_Util {

class Object;

// The one map from class name (case-sensitive) to the function that makes an object of that class, which
// streams use to recreate the objects they name. Classes register before the program's entry point, so the
// registry is made on first use; a name registered again keeps its first creator.
class ClassRegistry {
public:
    // Makes a default object of a class; null for a class that cannot be made.
    using Creator = Object* (*)();

    static void Register(const String& className, Creator create);
    // The creator registered under the name, or null when the name is not registered.
    static Creator Find(const String& className);
    // Every registered name, in the registry's order.
    static std::vector<String> GetClassNames();
};

template <class T>
Object* CreateObject() {
    return new T();
}

// The creator of the abstract classes that are registered all the same.
Object* CreateNothing();

} // namespace QN_Util
