#include "world/models/ClumpWrapper.h"

#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "world/models/ClumpAtomics.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kTagTextSize = 256;
constexpr const char* kTokenSeparators = " \t\n\r";

bool IsPartTag(const char* token) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token, &end, 10);
    return end != token && errno == 0 && value == ClumpWrapperClass::kPartTag;
}

} // namespace

void ClumpWrapperClass::MakeParts(std::int32_t partMode) {
    switch (partMode) {
        case kPartsNone:
            break;
        case kPartsNoneTranslucent:
            // Takes effect at the next AddToWorld: the clump is in the world already.
            flags_ |= AllTranslucent;
            break;
        case kPartsTagged:
            if (!MakeTaggedParts()) {
                MakeAtomicParts();
            }
            break;
        default:
            MakeAtomicParts();
            break;
    }
}

void ClumpWrapperClass::MakeAtomicParts() {
    partCount_ = 0;
    for (engine::Atomic* atomic : ClumpAtomics(clump_)) {
        AddPart(atomic);
    }
    SetUpParts();
}

// The n-th string array of an atomic's frame holds the atomic's tags in its n-th string. A model with more tagged
// atomics than there are parts keeps the first ones; longer tag texts are cut to the buffer; an array without an n-th
// string, or without strings, says nothing.
bool ClumpWrapperClass::MakeTaggedParts() {
    partCount_ = 0;
    bool tagged = false;
    for (engine::Atomic* atomic : ClumpAtomics(clump_)) {
        const engine::EngineFrame* frame = engine::AtomicGetFrame(atomic);
        const std::int32_t arrays = engine::FrameGetUserDataArrayCount(frame);
        for (std::int32_t n = 0; n < arrays; ++n) {
            const engine::UserDataArray* array = engine::FrameGetUserDataArray(frame, n);
            if (engine::UserDataArrayGetFormat(array) != engine::UserDataString ||
                n >= engine::UserDataArrayGetNumElements(array)) {
                continue;
            }
            const char* text = engine::UserDataArrayGetString(array, n);
            std::array<char, kTagTextSize> buffer{};
            if (text != nullptr) {
                std::strncpy(buffer.data(), text, kTagTextSize - 1);
            }
            char* rest = nullptr;
            char* token = strtok_r(buffer.data(), kTokenSeparators, &rest);
            if (token == nullptr) {
                AddPart(atomic);
                break;
            }
            for (; token != nullptr; token = strtok_r(nullptr, kTokenSeparators, &rest)) {
                if (IsPartTag(token)) {
                    AddPart(atomic);
                    atomic->object.flags = 0;
                    tagged = true;
                } else {
                    atomic->object.flags = engine::AtomicRender;
                }
            }
        }
    }
    SetUpParts();
    return tagged;
}

bool ClumpWrapperClass::AddPart(engine::Atomic* atomic) {
    if (partCount_ >= kMaxParts) {
        return false;
    }
    parts_[static_cast<std::size_t>(partCount_)].atomic = atomic;
    ++partCount_;
    return true;
}

void ClumpWrapperClass::SetUpParts() {
    bounds.Resize(partCount_ + 1);
    BoundingSphere& whole = bounds.Root();
    whole.firstChild = nullptr;
    for (std::int32_t index = 0; index < partCount_; ++index) {
        BoundingSphere* sphere = bounds.GetNode(index + 1);
        sphere->firstChild = nullptr;
        sphere->next = whole.firstChild;
        whole.firstChild = sphere;
        parts_[static_cast<std::size_t>(index)].sphere = sphere;
    }
}
