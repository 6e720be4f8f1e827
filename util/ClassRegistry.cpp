/*
 * Keeps the creators in one ordered map built by the first call that needs it, so static
 * initialisers can register classes in whatever order they run.
 */
#include "util/ClassRegistry.h"

#include <map>

namespace QN_Util {
namespace {

std::map<String, ClassRegistry::Creator>& Classes() {
    static std::map<String, ClassRegistry::Creator> classes;
    return classes;
}

} // namespace

void ClassRegistry::Register(const String& className, Creator create) {
    Classes().try_emplace(className, create);
}

ClassRegistry::Creator ClassRegistry::Find(const String& className) {
    const auto found = Classes().find(className);
    return found == Classes().end() ? nullptr : found->second;
}

std::vector<String> ClassRegistry::GetClassNames() {
    std::vector<String> names;
    for (const auto& entry : Classes()) {
        names.push_back(entry.first);
    }
    return names;
}

Object* CreateNothing() {
    // Find still returns this creator for a registered abstract class, whereas for an unknown name
    // Find itself returns null.
    return nullptr;
}

} // namespace QN_Util
