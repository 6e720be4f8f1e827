// The sequences frames carry, with each frame's animation tag and the priority of what last drove it.

#include "engine/world/toolkits/keyframe/FrameSequences.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameWalk.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"

#include <cstddef>
#include <initializer_list>

namespace engine {
namespace {

// Byte offset of the plugin's block within a frame. It stays negative until
// FrameSequencesSetOffset stores the registered one, and until then FrameSequencesOf answers null
// for every frame.
std::int32_t frameOffset = -1;

// The offset counts bytes, so the frame pointer is stepped as std::byte. The constructor,
// destructor and copy pass the offset they are handed, while FrameSequencesOf passes the stored
// one.
FrameSequenceData& DataAt(void* frame, std::int32_t offset) {
    return *reinterpret_cast<FrameSequenceData*>(static_cast<std::byte*>(frame) + offset);
}

// The list head and count of the type; null for another type.
SequenceLink** ListOf(FrameSequenceSet* set, std::int32_t type, std::int32_t*& count) {
    switch (type) {
        case SequenceTypeTranslate:
            count = &set->numTranslations;
            return &set->translations;
        case SequenceTypeRotate:
            count = &set->numRotations;
            return &set->rotations;
        default:
            return nullptr;
    }
}

void ReleaseList(SequenceLink* link) {
    while (link != nullptr) {
        // The next link is read before this one goes back to its free list, where the entry may be
        // reused. Each link stands for one reference, so a sequence that nothing else holds is
        // freed on the line below.
        SequenceLink* next = link->next;
        SequenceRelease(link->sequence);
        KeyframeGive(KeyframeRecordLink, link);
        link = next;
    }
}

void ClearSet(FrameSequenceData& data) {
    if (data.set != nullptr) {
        ReleaseList(data.set->rotations);
        ReleaseList(data.set->translations);
        KeyframeGive(KeyframeRecordFrameSet, data.set);
    }
    // After the reset a second call finds no set and releases nothing.
    data = {nullptr, 0, kNoAnimationTag};
}

// Goes through FrameAddSequence, so of two sequences with one name in the source list only the
// first, the newest, is taken. Each is put in front of the last, so the copied list runs the other
// way: C, B, A becomes A, B, C.
bool AddList(EngineFrame* frame, const SequenceLink* link) {
    for (; link != nullptr; link = link->next) {
        if (FrameAddSequence(frame, link->sequence) == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

FrameSequenceData* FrameSequencesOf(const EngineFrame* frame) {
    if (frame == nullptr || frameOffset < 0) {
        return nullptr;
    }
    return &DataAt(const_cast<EngineFrame*>(frame), frameOffset);
}

void FrameSequencesSetOffset(std::int32_t offset) {
    frameOffset = offset;
}

void* FrameSequencesConstruct(void* frame, std::int32_t offset, std::int32_t) {
    DataAt(frame, offset) = {nullptr, 0, kNoAnimationTag};
    return frame;
}

void* FrameSequencesDestruct(void* frame, std::int32_t offset, std::int32_t) {
    ClearSet(DataAt(frame, offset));
    return frame;
}

// The copy shares the source's sequences; the priority belongs to the source's playback and stays behind.
void* FrameSequencesCopy(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    const FrameSequenceData& from = DataAt(const_cast<void*>(source), offset);
    auto* frame = static_cast<EngineFrame*>(destination);
    // Copied before the test for a missing set, so a frame with a tag but no sequences still
    // passes its tag on.
    DataAt(destination, offset).tag = from.tag;
    if (from.set == nullptr) {
        return destination;
    }
    return AddList(frame, from.set->rotations) && AddList(frame, from.set->translations) ? destination : nullptr;
}

Sequence* SequenceListFind(const SequenceLink* list, const char* name) {
    for (; list != nullptr; list = list->next) {
        if (KeyframeNamesEqual(list->sequence->name, name)) {
            return list->sequence;
        }
    }
    return nullptr;
}

EngineFrame* FrameAddSequence(EngineFrame* frame, Sequence* sequence) {
    const FrameSequenceData* data = FrameSequencesOf(frame);
    if (data == nullptr || SequenceKeyFloats(sequence->type) == 0) {
        return nullptr;
    }
    const Sequence* held = sequence->type == SequenceTypeTranslate ? FrameFindTranslateSequence(frame, sequence->name)
                                                                   : FrameFindRotateSequence(frame, sequence->name);
    // A name already held counts as success: the frame comes back with no new link and no extra
    // reference, even when the held sequence is a different object. The lookup is per type, so a
    // translation and a rotation may share a name.
    return held != nullptr ? frame : FrameInsertSequence(frame, sequence);
}

EngineFrame* FrameInsertSequence(EngineFrame* frame, Sequence* sequence) {
    FrameSequenceData* data = FrameSequencesOf(frame);
    // Testing the type before anything is taken also ensures that ListOf finds a list further
    // down.
    if (data == nullptr || SequenceKeyFloats(sequence->type) == 0) {
        return nullptr;
    }
    if (data->set == nullptr) {
        data->set = static_cast<FrameSequenceSet*>(KeyframeTake(KeyframeRecordFrameSet));
        if (data->set == nullptr) {
            return nullptr;
        }
        *data->set = {0, nullptr, 0, nullptr};
    }
    std::int32_t* count = nullptr;
    SequenceLink** list = ListOf(data->set, sequence->type, count);
    // The link is taken before the list, the count and refCount change, so running out of memory
    // here leaves all three as they were. On success the frame owns a reference of its own: a
    // newly created sequence goes from 1 to 2, and its creator may then release the first.
    auto* link = static_cast<SequenceLink*>(KeyframeTake(KeyframeRecordLink));
    if (link == nullptr) {
        return nullptr;
    }
    *link = {sequence, *list};
    *list = link;
    ++*count;
    ++sequence->refCount;
    return frame;
}

EngineFrame* FrameRemoveSequence(EngineFrame* frame, Sequence* sequence) {
    FrameSequenceData* data = FrameSequencesOf(frame);
    if (data == nullptr || data->set == nullptr) {
        return nullptr;
    }
    std::int32_t* count = nullptr;
    SequenceLink** list = ListOf(data->set, sequence->type, count);
    if (list == nullptr) {
        return nullptr;
    }
    // The cursor points at the pointer leading to the link, either the list head or the previous
    // link's next, so the first link needs no special case. The match is by address, not by name.
    for (SequenceLink** at = list; *at != nullptr; at = &(*at)->next) {
        if ((*at)->sequence == sequence) {
            SequenceLink* link = *at;
            *at = link->next;
            KeyframeGive(KeyframeRecordLink, link);
            --*count;
            // SequenceRelease would free the sequence at 0. Lowering the count directly keeps the
            // caller's pointer valid after the last reference goes.
            if (sequence->refCount > 0) {
                --sequence->refCount;
            }
            return frame;
        }
    }
    return nullptr;
}

std::int32_t FrameGetNumTranslateSequences(const EngineFrame* frame) {
    const FrameSequenceData* data = FrameSequencesOf(frame);
    // Removal keeps the set even when its lists run empty, so a frame whose last sequence was
    // removed answers 0 here, not -1.
    return data != nullptr && data->set != nullptr ? data->set->numTranslations : -1;
}

std::int32_t FrameGetNumRotateSequences(const EngineFrame* frame) {
    const FrameSequenceData* data = FrameSequencesOf(frame);
    return data != nullptr && data->set != nullptr ? data->set->numRotations : -1;
}

Sequence* FrameFindTranslateSequence(const EngineFrame* frame, const char* name) {
    const FrameSequenceData* data = FrameSequencesOf(frame);
    return data != nullptr && data->set != nullptr ? SequenceListFind(data->set->translations, name) : nullptr;
}

Sequence* FrameFindRotateSequence(const EngineFrame* frame, const char* name) {
    const FrameSequenceData* data = FrameSequencesOf(frame);
    return data != nullptr && data->set != nullptr ? SequenceListFind(data->set->rotations, name) : nullptr;
}

EngineFrame* FrameForAllSequences(EngineFrame* frame, SequenceCallback callback, void* data) {
    const FrameSequenceData* own = FrameSequencesOf(frame);
    if (own == nullptr || own->set == nullptr) {
        return frame;
    }
    for (const SequenceLink* list : {own->set->rotations, own->set->translations}) {
        for (const SequenceLink* link = list; link != nullptr;) {
            // Read before the callback, which may remove the sequence it is given and so give back
            // this link. It must not remove others: the next link and the head of the translation
            // list are already held here.
            const SequenceLink* next = link->next;
            if (callback(link->sequence, data) == 0) {
                return frame;
            }
            link = next;
        }
    }
    return frame;
}

EngineFrame* FrameSetAnimationTag(EngineFrame* frame, std::int32_t tag) {
    if (FrameSequenceData* data = FrameSequencesOf(frame)) {
        data->tag = tag;
    }
    return frame;
}

std::int32_t FrameGetAnimationTag(const EngineFrame* frame) {
    const FrameSequenceData* data = FrameSequencesOf(frame);
    return data != nullptr ? data->tag : kNoAnimationTag;
}

EngineFrame* FrameFindByAnimationTag(EngineFrame* frame, std::int32_t tag) {
    EngineFrame* found = nullptr;
    ForFramesBelow(
        frame,
        [&found, tag](EngineFrame* below) {
            // The walk goes on after a match, so the null test is what keeps the first frame
            // found. Asking for kNoAnimationTag finds the first frame without a tag.
            if (found == nullptr && FrameGetAnimationTag(below) == tag) {
                found = below;
            }
        },
        [](EngineFrame*) {});
    return found;
}

} // namespace engine
