/*
 * Gathers the distinct keyframe sequence names from a clump's frame tree and can then make an
 * animation for each name on a clump. Collect walks the frames with Note as the callback, and Note
 * asks Find whether a name is already held, so duplicates are dropped as the list grows.
 */
#include "world/models/ClumpSequenceNames.h"

#include "engine/core/frame/FrameWalk.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/keyframe/ClumpAnimation.h"
#include "engine/world/toolkits/keyframe/Sequence.h"
#include "util/CheckedTruncation.h"

#include <strings.h>

namespace {

constexpr float kFramesPerSecond = 30.0f;

struct Collecting {
    ClumpSequenceNames* names;
    std::vector<ClumpSequenceNames::Entry>* entries;
};

// `names` and `entries` belong to the same object, so Find sees what earlier calls added. A
// nameless or repeated sequence is passed over with the same return value as a noted one.
std::int32_t Note(engine::Sequence* sequence, void* data) {
    auto& collecting = *static_cast<Collecting*>(data);
    const char* name = engine::SequenceGetName(sequence);
    if (name == nullptr || collecting.names->Find(name) != nullptr) {
        return 1;
    }
    float seconds = 0.0f;
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        seconds += sequence->interpolators[i].duration;
    }
    // Adding a half before truncating rounds to nearest: interpolators of 0.5 and 0.25 seconds
    // give 0.75 x 30 = 22.5, stored as 23.
    collecting.entries->push_back({name, QN_Util::SaturatedTruncation(seconds * kFramesPerSecond + 0.5f)});
    return 1;
}

} // namespace

void ClumpSequenceNames::Collect(engine::Clump* clump) {
    entries_.clear();
    engine::EngineFrame* root = clump != nullptr ? engine::ClumpGetFrame(clump) : nullptr;
    if (root == nullptr) {
        return;
    }
    Collecting collecting{this, &entries_};
    // The root goes first, so its sequence sets the length when a lower frame repeats the name.
    engine::FrameForAllSequences(root, Note, &collecting);
    engine::ForFramesBelow(
        root, [&collecting](engine::EngineFrame* frame) { engine::FrameForAllSequences(frame, Note, &collecting); },
        [](engine::EngineFrame*) {});
}

// The pointer leads into entries_, so it holds only until the next Collect.
const ClumpSequenceNames::Entry* ClumpSequenceNames::Find(const std::string& name) const {
    for (const Entry& entry : entries_) {
        if (strcasecmp(entry.name.c_str(), name.c_str()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

std::int32_t ClumpSequenceNames::AddAnimations(engine::Clump* clump) const {
    std::int32_t made = 0;
    for (const Entry& entry : entries_) {
        // A name that yields no animation is left out of the count, so the result can be below the
        // number of entries.
        if (engine::ClumpAddAnimation(clump, entry.name.c_str(), nullptr, nullptr) != nullptr) {
            ++made;
        }
    }
    return made;
}
