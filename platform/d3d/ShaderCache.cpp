/*
 * Finds or makes a key's program, which the map owns, so rehashing leaves the returned pointer
 * valid.
 */
#include "platform/d3d/ShaderCache.h"

namespace platform::d3d {

ShaderProgram* ShaderCache::Get(const ShaderKey& key) {
    auto found = programs_.find(key);
    if (found == programs_.end()) {
        found = programs_.emplace(key, ShaderProgram::Create(key)).first;
    }
    return found->second.get();
}

} // namespace platform::d3d
