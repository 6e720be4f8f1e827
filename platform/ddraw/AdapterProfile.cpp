/*
 * Holds one profile for the whole process, built on first use, which a scope can swap out and put
 * back on exit.
 */
#include "platform/ddraw/AdapterProfile.h"

#include <utility>

namespace platform::ddraw {

AdapterProfile& CurrentAdapterProfile() {
    static AdapterProfile profile;
    return profile;
}

ScopedAdapterProfile::ScopedAdapterProfile(AdapterProfile profile)
    : previous_(std::exchange(CurrentAdapterProfile(), std::move(profile))) {}

ScopedAdapterProfile::~ScopedAdapterProfile() {
    CurrentAdapterProfile() = std::move(previous_);
}

} // namespace platform::ddraw
