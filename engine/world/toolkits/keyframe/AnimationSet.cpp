// Keyframe animations gathered from a clump's frames by name, each sequence with the tag of the frame it animates,
// to be put on another clump's frames of the same tags.

#include "engine/world/toolkits/keyframe/AnimationSet.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/keyframe/ClumpAnimation.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"

#include <cstddef>
#include <initializer_list>

namespace engine {
namespace {

// Frees an entry the caller has already unlinked or never put in a set, since nothing here touches
// a set's list. The sequences lose only the reference this entry held, so one that a frame or
// another entry still refers to lives on.
void DestroyEntry(KeyframeAnimationSetEntry* entry) {
    for (std::int32_t i = 0; i < entry->numSequences; ++i) {
        // Slots may still be null when the entry was only partly filled, as on CopyEntry's failure
        // path, because the arrays start zeroed.
        if (entry->sequences[i] != nullptr) {
            SequenceRelease(entry->sequences[i]);
        }
    }
    EngineFree(entry->tags);
    EngineFree(entry->sequences);
    EngineFree(entry->name);
    KeyframeGive(KeyframeRecordSetEntry, entry);
}

// Keeps numEntries in step with the list. It doesn't look for an entry of the same name, so
// callers check with KeyframeAnimationSetHasAnimation first.
void PutInFront(KeyframeAnimationSet* set, KeyframeAnimationSetEntry* entry) {
    entry->next = set->entries;
    set->entries = entry;
    ++set->numEntries;
}

// The frame's rotation and translation of the name, in that order, as `visit` (sequence) sees them.
template <typename Visit>
void ForSequencesNamed(EngineFrame* root, const char* name, Visit visit) {
    ForFrameAndBelow(root, [&](EngineFrame* frame) {
        // At most one rotation and one translation per frame are visited, so a frame adds 0, 1 or
        // 2 to the count that KeyframeAnimationSetAddClumpAnimation takes.
        for (Sequence* sequence : {FrameFindRotateSequence(frame, name), FrameFindTranslateSequence(frame, name)}) {
            if (sequence != nullptr) {
                visit(frame, sequence);
            }
        }
    });
}

// The names of the frames' sequences, each once, in the order the frames and their lists give them.
NameLink* GatherNames(EngineFrame* root, bool& complete) {
    NameLink* first = nullptr;
    // Points at the link to fill next, first the list's start and then the last element's next, so
    // appending keeps the order without walking the list.
    NameLink** last = &first;
    complete = true;
    ForFrameAndBelow(root, [&](EngineFrame* frame) {
        const FrameSequenceSet* set = FrameSequencesOf(frame)->set;
        for (const SequenceLink* list :
             {set != nullptr ? set->rotations : nullptr, set != nullptr ? set->translations : nullptr}) {
            // The frame walk itself isn't cut short here, so once a link can't be had, complete
            // being false makes the remaining lists pass without work.
            for (const SequenceLink* link = list; link != nullptr && complete; link = link->next) {
                bool known = false;
                for (const NameLink* name = first; name != nullptr && !known; name = name->next) {
                    known = KeyframeNamesEqual(name->name, link->sequence->name);
                }
                auto* added = known ? nullptr : static_cast<NameLink*>(KeyframeTake(KeyframeRecordNameLink));
                complete = known || added != nullptr;
                // The link borrows the sequence's own name rather than copying it, so the list is
                // usable only while those sequences exist.
                if (added != nullptr) {
                    *added = {link->sequence->name, nullptr};
                    *last = added;
                    last = &added->next;
                }
            }
        }
    });
    return first;
}

// The frame takes the sequence unless it holds that very one already, whatever else of the name it holds.
bool GiveUnlessHeld(EngineFrame* frame, Sequence* sequence) {
    // Compares pointers, not names, so applying the same entry to a clump twice doesn't put a
    // sequence on a frame a second time.
    const FrameSequenceSet* set = FrameSequencesOf(frame)->set;
    if (set != nullptr) {
        for (const SequenceLink* list : {set->rotations, set->translations}) {
            for (const SequenceLink* link = list; link != nullptr; link = link->next) {
                if (link->sequence == sequence) {
                    return true;
                }
            }
        }
    }
    return FrameInsertSequence(frame, sequence) != nullptr;
}

// The sequences must be on the frames before the clump animation is made, because
// ClumpAddAnimation builds its records from the frames that carry the name and gives up when there
// are none.
void ApplyEntry(const KeyframeAnimationSetEntry* entry, Clump* clump) {
    EngineFrame* root = ClumpGetFrame(clump);
    if (root != nullptr) {
        ForFrameAndBelow(root, [entry](EngineFrame* frame) {
            const std::int32_t tag = FrameGetAnimationTag(frame);
            // The loop doesn't end at the first match, since a frame's rotation and translation
            // share its tag. With tags 5, 5, 7 a frame tagged 5 is given sequences 0 and 1. A
            // frame with no tag is given nothing.
            for (std::int32_t i = 0; tag != kNoAnimationTag && i < entry->numSequences; ++i) {
                if (entry->tags[i] == tag && entry->sequences[i] != nullptr) {
                    GiveUnlessHeld(frame, entry->sequences[i]);
                }
            }
        });
    }
    // The null callback selects the default of ClumpAddAnimation, which loops the animation.
    ClumpAddAnimation(clump, entry->name, nullptr, nullptr);
}

// A copy sharing the entry's sequences; null when memory runs out.
KeyframeAnimationSetEntry* CopyEntry(const KeyframeAnimationSetEntry* from) {
    KeyframeAnimationSetEntry* entry = KeyframeAnimationSetEntryCreate(from->numSequences);
    if (entry == nullptr) {
        return nullptr;
    }
    // An entry without a name is copied without one; only a failed copy of an existing name counts
    // as failure. No sequence has been taken yet, so DestroyEntry finds null slots and releases
    // nothing.
    if (from->name != nullptr && (entry->name = KeyframeCopyName(from->name)) == nullptr) {
        DestroyEntry(entry);
        return nullptr;
    }
    for (std::int32_t i = 0; i < from->numSequences; ++i) {
        entry->tags[i] = from->tags[i];
        entry->sequences[i] = from->sequences[i];
        // Each slot holds a reference of its own, which balances the release in DestroyEntry when
        // either entry goes.
        ++entry->sequences[i]->refCount;
    }
    return entry;
}

// A null name selects every entry of the source. As each copy goes in front, the copies end up in
// the opposite order: a source listing C, B, A gives A, B, C ahead of what the destination had.
KeyframeAnimationSet* CopyEntries(KeyframeAnimationSet* destination, const KeyframeAnimationSet* source,
                                  const char* name) {
    for (const KeyframeAnimationSetEntry* from = source->entries; from != nullptr; from = from->next) {
        if (name != nullptr && !KeyframeNamesEqual(from->name, name)) {
            continue;
        }
        // A name the destination already has raises the error but doesn't end the copying; the
        // entries after it still get their turn.
        if (KeyframeAnimationSetHasAnimation(destination, from->name) != 0) {
            KeyframeRaise(KeyframeErrorNameExists);
            continue;
        }
        if (KeyframeAnimationSetEntry* entry = CopyEntry(from)) {
            PutInFront(destination, entry);
        }
    }
    return destination;
}

} // namespace

KeyframeAnimationSet* KeyframeAnimationSetCreate() {
    auto* set = static_cast<KeyframeAnimationSet*>(KeyframeTake(KeyframeRecordAnimationSet));
    if (set != nullptr) {
        *set = {0, nullptr};
    }
    return set;
}

// The next pointer is read before its entry is given back. The result is 1 in every case.
std::int32_t KeyframeAnimationSetDestroy(KeyframeAnimationSet* set) {
    for (KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr;) {
        KeyframeAnimationSetEntry* next = entry->next;
        DestroyEntry(entry);
        entry = next;
    }
    KeyframeGive(KeyframeRecordAnimationSet, set);
    return 1;
}

// Refuses a negative count. A count of 0 gives an entry whose arrays stay null, which the loops
// bounded by numSequences never index.
KeyframeAnimationSetEntry* KeyframeAnimationSetEntryCreate(std::int32_t numSequences) {
    if (numSequences < 0) {
        return nullptr;
    }
    auto* entry = static_cast<KeyframeAnimationSetEntry*>(KeyframeTake(KeyframeRecordSetEntry));
    if (entry == nullptr) {
        return nullptr;
    }
    *entry = {nullptr, numSequences, nullptr, nullptr, nullptr};
    if (numSequences > 0) {
        entry->tags =
            static_cast<std::int32_t*>(EngineCalloc(static_cast<std::size_t>(numSequences), sizeof(std::int32_t)));
        entry->sequences =
            static_cast<Sequence**>(EngineCalloc(static_cast<std::size_t>(numSequences), sizeof(Sequence*)));
        if (entry->tags == nullptr || entry->sequences == nullptr) {
            // With the count at 0, DestroyEntry skips its loop, which would otherwise index the
            // sequence array that may be the one that is null.
            entry->numSequences = 0;
            DestroyEntry(entry);
            return nullptr;
        }
    }
    return entry;
}

// Walks the frames twice with the same visitor order: once to count, so the arrays can be sized,
// and once to fill them.
KeyframeAnimationSet* KeyframeAnimationSetAddClumpAnimation(KeyframeAnimationSet* set, Clump* clump, const char* name) {
    if (KeyframeAnimationSetHasAnimation(set, name) != 0) {
        KeyframeRaise(KeyframeErrorNameExists);
        return nullptr;
    }
    EngineFrame* root = ClumpGetFrame(clump);
    std::int32_t count = 0;
    if (root != nullptr) {
        ForSequencesNamed(root, name, [&count](EngineFrame*, Sequence*) { ++count; });
    }
    if (count == 0) {
        KeyframeRaise(KeyframeErrorNameNotCarried);
        return nullptr;
    }
    KeyframeAnimationSetEntry* entry = KeyframeAnimationSetEntryCreate(count);
    // The name is copied before the entry joins the set, so running out of memory leaves the set
    // as it was.
    char* copiedName = entry != nullptr ? KeyframeCopyName(name) : nullptr;
    if (copiedName == nullptr) {
        if (entry != nullptr) {
            DestroyEntry(entry);
        }
        return nullptr;
    }
    entry->name = copiedName;
    PutInFront(set, entry);
    std::int32_t index = 0;
    // Nothing changes the frames between the two walks, so index ends at count and no slot stays
    // empty. A rotation and a translation of one frame get neighbouring slots with the same tag.
    ForSequencesNamed(root, name, [entry, &index](EngineFrame* frame, Sequence* sequence) {
        entry->sequences[index] = sequence;
        entry->tags[index] = FrameGetAnimationTag(frame);
        ++sequence->refCount;
        ++index;
    });
    return set;
}

KeyframeAnimationSet* KeyframeAnimationSetAddClumpAnimations(KeyframeAnimationSet* set, Clump* clump) {
    EngineFrame* root = ClumpGetFrame(clump);
    if (root == nullptr) {
        return set;
    }
    bool complete = true;
    NameLink* names = GatherNames(root, complete);
    for (NameLink* name = names; name != nullptr;) {
        NameLink* next = name->next;
        // With an incomplete list of names nothing is added, but the loop still runs to give the
        // links back. A name the set already has only raises its error, and the remaining names
        // are still tried.
        if (complete) {
            KeyframeAnimationSetAddClumpAnimation(set, clump, name->name);
        }
        KeyframeGive(KeyframeRecordNameLink, name);
        name = next;
    }
    return set;
}

KeyframeAnimationSet* KeyframeAnimationSetApplyAnimation(KeyframeAnimationSet* set, Clump* clump, const char* name) {
    if (KeyframeAnimationSetHasAnimation(set, name) == 0) {
        KeyframeRaise(KeyframeErrorNoSuchAnimation);
        return nullptr;
    }
    for (const KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr; entry = entry->next) {
        if (KeyframeNamesEqual(entry->name, name)) {
            ApplyEntry(entry, clump);
        }
    }
    return set;
}

KeyframeAnimationSet* KeyframeAnimationSetApplyAnimations(KeyframeAnimationSet* set, Clump* clump) {
    for (const KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr; entry = entry->next) {
        ApplyEntry(entry, clump);
    }
    return set;
}

KeyframeAnimationSet* KeyframeAnimationSetCopyAnimation(KeyframeAnimationSet* destination,
                                                        const KeyframeAnimationSet* source, const char* name) {
    // The null check matters because CopyEntries takes a null name to mean every animation.
    return name != nullptr ? CopyEntries(destination, source, name) : destination;
}

KeyframeAnimationSet* KeyframeAnimationSetCopyAnimations(KeyframeAnimationSet* destination,
                                                         const KeyframeAnimationSet* source) {
    return CopyEntries(destination, source, nullptr);
}

std::int32_t KeyframeAnimationSetHasAnimation(const KeyframeAnimationSet* set, const char* name) {
    for (const KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr; entry = entry->next) {
        if (KeyframeNamesEqual(entry->name, name)) {
            return 1;
        }
    }
    return 0;
}

} // namespace engine
