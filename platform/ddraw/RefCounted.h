#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::ddraw {

// Objects of the layer live by reference counts, as callers that keep them in plain records expect: each holder
// adds a reference and releases it; the last release destroys the object. A new object carries one reference, its
// creator's, as the Windows interfaces it stands for do (the game's own objects, util/Object.h, start with none).
// Every object of platform/ddraw and platform/d3d counts so; its holders (the engine's driver, the 2D resources, the
// world) keep it through Ref.
class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    uint32_t AddRef() { return ++count_; }
    // The count left; at 0 the object is gone.
    uint32_t Release() {
        const uint32_t left = --count_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    uint32_t count_ = 1;
};

// Holds one reference to a counted object.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Shares `object`: adds a reference of its own.
    explicit Ref(T* object) : object_(object) {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }
    // Takes over a reference the caller already holds (a new object's).
    static Ref Adopt(T* object) {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    Ref(Ref<U> other) : object_(other.Detach()) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() { Reset(); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const Ref& other) const = default;

    // Hands the reference to the caller, who must release it.
    T* Detach() { return std::exchange(object_, nullptr); }
    void Reset() {
        if (T* object = std::exchange(object_, nullptr)) {
            object->Release();
        }
    }

private:
    T* object_ = nullptr;
};

} // namespace platform::ddraw
