#pragma once

#include "platform/d3d/ShaderKey.h"
#include "platform/d3d/ShaderProgram.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace platform::d3d {

// Programs by shader key, each made the first time its key is drawn with.
class ShaderCache {
public:
    // Null when the program cannot be made; a key that failed is not tried again.
    ShaderProgram* Get(const ShaderKey& key);
    size_t Size() const { return programs_.size(); }

private:
    std::unordered_map<ShaderKey, std::unique_ptr<ShaderProgram>, ShaderKeyHash> programs_;
};

} // namespace platform::d3d
