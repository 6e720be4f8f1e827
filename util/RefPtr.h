#pragma once

#include <utility>

namespace QN_Util {

// Holds one reference to a reference-counted object (null allowed) for as long as it holds the object: the game's
// objects (util/Object.h), which start without a reference. The platform's objects, which start with their creator's,
// are held by platform::ddraw::Ref, which can adopt that first reference.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) { Take(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { Take(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { Reset(); }

    RefPtr& operator=(T* object) {
        if (object != object_) {
            // The new object is taken before the old one goes, in case the old one held it.
            T* old = std::exchange(object_, object);
            Take();
            if (old != nullptr) {
                old->Release();
            }
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    void Reset() {
        if (T* old = std::exchange(object_, nullptr)) {
            old->Release();
        }
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    void Take() {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }

    T* object_ = nullptr;
};

} // namespace QN_Util
