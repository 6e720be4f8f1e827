#pragma once

#include <cassert>
#include <memory>

namespace QN_Util {

// An object that one owner, usually in a layer above, lends to its users for as long as it runs: the owner installs
// it when it starts and removes it when it stops, and the users reach it through the holder each time they need it
// and keep no copy, so that nothing uses it after its owner's stop. While nothing is installed they do without.
// `Pointer` is how the holder keeps the object: a plain pointer, or a counting one that holds a reference while the
// object is installed.
template <class T, class Pointer = T*>
class Installed {
public:
    using Held = T;

    Installed() = default;
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // One owner at a time: installing while another object is installed is a mistake in the program, which stops a
    // test build (the failed assertion names the holder's type); the game keeps the first object and gets false.
    bool Install(T& object) {
        assert(Get() == nullptr && "installed while another object is installed");
        if (Get() != nullptr) {
            return false;
        }
        object_ = Pointer(&object);
        return true;
    }
    // False, changing nothing, when `object` is not the one installed.
    bool Remove(T& object) {
        if (Get() != &object) {
            return false;
        }
        object_ = Pointer();
        return true;
    }
    // Null while nothing is installed.
    T* Get() const { return std::to_address(object_); }

private:
    Pointer object_{};
};

// The installed object, or one of the held class itself, made on first use. Its answers are the base class's: those
// of a machine where the subsystem does not run (nothing runs, no battle, no device, nothing found), or, where the
// class says so, the plain default the game itself uses until the subsystem installs its own.
template <class Holder>
typename Holder::Held& InstalledOrBase(Holder& holder) {
    static typename Holder::Held base;
    typename Holder::Held* installed = holder.Get();
    return installed != nullptr ? *installed : base;
}

// Installs an object for the life of a scope, as tests lend their own, into a free holder (see `Install`); removes it
// again at the end only when the install succeeded.
template <class Holder>
class ScopedInstall {
public:
    ScopedInstall(Holder& holder, typename Holder::Held& object)
        : holder_(holder), object_(object), installed_(holder.Install(object)) {}
    ~ScopedInstall() {
        if (installed_) {
            holder_.Remove(object_);
        }
    }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Holder& holder_;
    typename Holder::Held& object_;
    bool installed_;
};

} // namespace QN_Util
