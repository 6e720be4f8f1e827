/*
 * Splits a clump into parts and gives each part a bounding sphere. MakeParts picks the way: no
 * parts, one per atomic, or those chosen by tag texts, with one per atomic as the fallback. Both
 * builders reset the count, add through AddPart, which stops at kMaxParts, and finish with
 * SetUpParts, which ties the spheres to the final count.
 */
#include "world/models/ClumpWrapper.h"

#include "engine/world/atomic/Atomic.h"
#include "world/models/AtomicTags.h"
#include "world/models/ClumpAtomics.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsPartTag(const char* token) {
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good token.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token, &end, 10);
    // A token without leading digits leaves end at its start and is refused; text after the digits
    // is accepted.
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
            // False can come back with untagged atomics already added; MakeAtomicParts sets the
            // count to zero again, so they are not doubled.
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

// A model with more tagged atomics than there are parts keeps the first ones.
bool ClumpWrapperClass::MakeTaggedParts() {
    partCount_ = 0;
    bool tagged = false;
    for (engine::Atomic* atomic : ClumpAtomics(clump_)) {
        for (const std::string& text : AtomicTagTexts(atomic)) {
            const std::vector<std::string> tokens = TagTokens(text);
            // A text without tokens makes the atomic a part but does not count as tagged, and its
            // remaining texts are skipped.
            if (tokens.empty()) {
                AddPart(atomic);
                break;
            }
            for (const std::string& token : tokens) {
                if (IsPartTag(token.c_str())) {
                    AddPart(atomic);
                    // Tokens are taken in order and each sets the flags, so the last one decides
                    // whether the atomic is hidden or drawn.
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
    // One node more than the parts: the root covers the whole, and part i uses node i + 1.
    // Resizing comes before any sphere pointer is stored.
    bounds.Resize(partCount_ + 1);
    BoundingSphere& whole = bounds.Root();
    whole.firstChild = nullptr;
    for (std::int32_t index = 0; index < partCount_; ++index) {
        BoundingSphere* sphere = bounds.GetNode(index + 1);
        sphere->firstChild = nullptr;
        // Each sphere goes in front of the chain, so three parts link as root, node 3, node 2,
        // node 1.
        sphere->next = whole.firstChild;
        whole.firstChild = sphere;
        parts_[static_cast<std::size_t>(index)].sphere = sphere;
    }
}
