#pragma once

#include "platform/d3d/StateStore.h"
#include "platform/window/Gl.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace platform::d3d {

// What a stage's texture lookups are filtered and addressed by.
struct SamplerKey {
    uint32_t addressU = 0;
    uint32_t addressV = 0;
    uint32_t borderColor = 0;
    uint32_t magFilter = 0;
    uint32_t minFilter = 0;
    uint32_t mipFilter = 0;
    uint32_t lodBias = 0;
    uint32_t maxMipLevel = 0;

    bool operator==(const SamplerKey&) const = default;
    static SamplerKey Of(const StateStore& store, uint32_t stage);
};

struct SamplerKeyHash {
    size_t operator()(const SamplerKey& key) const;
};

// OpenGL sampler objects by sampler key, made on first use and kept while the cache lives.
class SamplerCache {
public:
    SamplerCache() = default;
    ~SamplerCache();
    SamplerCache(const SamplerCache&) = delete;
    SamplerCache& operator=(const SamplerCache&) = delete;

    GLuint Get(const SamplerKey& key);

private:
    std::unordered_map<SamplerKey, GLuint, SamplerKeyHash> samplers_;
};

} // namespace platform::d3d
