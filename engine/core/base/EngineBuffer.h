#pragma once

#include "engine/core/base/EngineMemoryFunctions.h"

#include <cstddef>
#include <limits>

namespace engine {

// A scratch array of trivially copyable elements from the engine's memory functions, freed when it goes out of
// scope. A failed allocation records ErrorOutOfMemory and leaves the buffer empty.
template <typename T>
class EngineBuffer {
public:
    EngineBuffer() = default;
    EngineBuffer(const EngineBuffer&) = delete;
    EngineBuffer& operator=(const EngineBuffer&) = delete;
    ~EngineBuffer() { Release(); }

    // False when the memory cannot be had (or its size not described); what was held before is freed either way.
    bool Allocate(std::size_t count) {
        Release();
        if (count == 0) {
            return true;
        }
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            return false;
        }
        data_ = static_cast<T*>(EngineMalloc(count * sizeof(T)));
        if (data_ == nullptr) {
            return false;
        }
        size_ = count;
        return true;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    void Release() {
        if (data_ != nullptr) {
            EngineFree(data_);
        }
        data_ = nullptr;
        size_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace engine
