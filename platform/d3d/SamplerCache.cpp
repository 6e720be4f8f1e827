/*
 * Builds OpenGL sampler objects from a stage's texture states. SamplerKey::Of copies the raw state
 * values, and SamplerCache::Get looks the key up and translates it only on a miss. Any differing
 * value, even a border colour the addressing never uses, gives a separate sampler.
 */
#include "platform/d3d/SamplerCache.h"

#include "platform/d3d/Hash.h"
#include "platform/d3d/Math.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/window/GlContextState.h"

#include <array>
#include <bit>
#include <cmath>

namespace platform::d3d {
namespace {

GLint WrapOf(uint32_t address) {
    switch (address) {
        case TextureAddress::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_REPEAT;
    }
}

// `min` chooses the filter within a level and `mip` the one between levels: Linear with Point
// gives GL_LINEAR_MIPMAP_NEAREST. Without a known mip filter only the base level is read.
// Anisotropic counts as linear.
GLint MinificationOf(uint32_t min, uint32_t mip) {
    const bool linear = min == MinFilter::Linear || min == MinFilter::Anisotropic;
    switch (mip) {
        case MipFilter::Point:
            return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case MipFilter::Linear:
            return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default:
            return linear ? GL_LINEAR : GL_NEAREST;
    }
}

} // namespace

SamplerKey SamplerKey::Of(const StateStore& store, uint32_t stage) {
    using TS = TextureStageState;
    // The values fill the fields by position and share one type, so this order must follow the
    // declaration; a swap would still compile.
    return {store.StageStateValue(stage, TS::AddressU),      store.StageStateValue(stage, TS::AddressV),
            store.StageStateValue(stage, TS::BorderColor),   store.StageStateValue(stage, TS::MagFilter),
            store.StageStateValue(stage, TS::MinFilter),     store.StageStateValue(stage, TS::MipFilter),
            store.StageStateValue(stage, TS::MipMapLodBias), store.StageStateValue(stage, TS::MaxMipLevel)};
}

size_t SamplerKeyHash::operator()(const SamplerKey& key) const {
    // Hashing the bytes works because eight uint32_t fields leave no padding. Keeping the bias as
    // bits also lets a NaN equal itself and be found again.
    return HashBytes(key);
}

SamplerCache::~SamplerCache() {
    // The context that made the samplers must be current.
    window::GlContextState& gl = window::GlContextState::Current();
    for (const auto& [key, sampler] : samplers_) {
        gl.DeleteSampler(sampler);
    }
}

GLuint SamplerCache::Get(const SamplerKey& key) {
    if (const auto found = samplers_.find(key); found != samplers_.end()) {
        return found->second;
    }
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, WrapOf(key.addressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, WrapOf(key.addressV));
    const Color border = Color::FromArgb(key.borderColor);
    const std::array<float, 4> borderRgba{border.r, border.g, border.b, border.a};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderRgba.data());
    // Only Point and 0 magnify without smoothing.
    const bool magLinear = key.magFilter != MagFilter::Point && key.magFilter != 0;
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinificationOf(key.minFilter, key.mipFilter));
    const float lodBias = std::bit_cast<float>(key.lodBias);
    // The bits 0x3F800000 give a bias of 1.0; infinities and NaN become 0.
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, std::isfinite(lodBias) ? lodBias : 0.0f);
    // A value of 2 keeps mipmapped lookups off levels 0 and 1, the two largest.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(key.maxMipLevel));
    samplers_.emplace(key, sampler);
    return sampler;
}

} // namespace platform::d3d
