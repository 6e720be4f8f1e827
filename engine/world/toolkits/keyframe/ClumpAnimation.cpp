// A clump's keyframe animations: the stopped and playing lists, each behind a head entry that is never played, and
// the moves between them.

#include "engine/world/toolkits/keyframe/ClumpAnimation.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "engine/world/toolkits/keyframe/FrameSequences.h"
#include "engine/world/toolkits/keyframe/KeyframeModule.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace engine {
namespace {

// Name given to the list heads. Searches start at the entry after the head, so it is never
// compared with a name being looked for.
constexpr const char* kHeadName = "_dummy_";

// Byte offset of the ClumpAnimations block inside a clump; negative until ClumpAnimationsSetOffset
// is called, which ClumpAnimationsOf reports as null.
std::int32_t clumpOffset = -1;

ClumpAnimations& BlockAt(void* clump, std::int32_t offset) {
    return *reinterpret_cast<ClumpAnimations*>(static_cast<std::byte*>(clump) + offset);
}

// The name is a copy of its own, not the constant, because DestroyEntry frees the name of whatever
// it is given, heads included.
ClumpAnimation* MakeHead() {
    auto* head = static_cast<ClumpAnimation*>(KeyframeTake(KeyframeRecordClumpAnimation));
    if (head == nullptr) {
        return nullptr;
    }
    *head = {KeyframeCopyName(kHeadName), 0.0f, 0.0f, 1, 0, nullptr, nullptr, nullptr, nullptr};
    if (head->name == nullptr) {
        KeyframeGive(KeyframeRecordClumpAnimation, head);
        return nullptr;
    }
    return head;
}

void DestroyPlayer(SequencePlayer* player) {
    KeyframeGive(KeyframeRecordPlayer, player);
}

// Frees the records and their players only. The frames and the sequences the players point at are
// left alone.
void DestroyRecords(FrameAnimation* record) {
    while (record != nullptr) {
        FrameAnimation* next = record->next;
        DestroyPlayer(record->translation);
        DestroyPlayer(record->rotation);
        KeyframeGive(KeyframeRecordFrameAnimation, record);
        record = next;
    }
}

void DestroyEntry(ClumpAnimation* entry) {
    EngineFree(entry->name);
    DestroyRecords(entry->frames);
    KeyframeGive(KeyframeRecordClumpAnimation, entry);
}

// Takes the head as well when it is given the start of a list, and accepts null for a list that
// was never made.
void DestroyList(ClumpAnimation* entry) {
    while (entry != nullptr) {
        ClumpAnimation* next = entry->next;
        DestroyEntry(entry);
        entry = next;
    }
}

// The entry of the name after the head, with the entry before it; null when the list has none.
ClumpAnimation* FindAfter(ClumpAnimation* head, const char* name, ClumpAnimation** before) {
    // Looks one entry ahead, so the entry before the match is at hand for unlinking. The output is
    // written only on a match.
    for (ClumpAnimation* at = head; at != nullptr && at->next != nullptr; at = at->next) {
        if (KeyframeNamesEqual(at->next->name, name)) {
            *before = at;
            return at->next;
        }
    }
    return nullptr;
}

// Takes the entry of the name out of the list after the head; null when the list has none.
ClumpAnimation* Unlink(ClumpAnimation* head, const char* name) {
    ClumpAnimation* before = nullptr;
    ClumpAnimation* entry = FindAfter(head, name, &before);
    if (entry != nullptr) {
        before->next = entry->next;
        entry->next = nullptr;
    }
    return entry;
}

// The entry goes directly behind the head, so it must already be out of its former list: its next
// is overwritten.
void InsertAfter(ClumpAnimation* head, ClumpAnimation* entry) {
    entry->next = head->next;
    head->next = entry;
}

// Stores the sequence without adding a reference, so the sequence has to be kept alive by another
// holder, such as the frame that carries it, for as long as the player is used.
SequencePlayer* MakePlayer(Sequence* sequence) {
    auto* player = static_cast<SequencePlayer*>(KeyframeTake(KeyframeRecordPlayer));
    if (player != nullptr) {
        *player = {sequence, -1, 0.0f};
        SequencePlayerRewind(player, 1, 0.0f);
    }
    return player;
}

// A record for every frame carrying a sequence of the name, newest first. A failed allocation ends the gathering
// with what was made.
FrameAnimation* GatherRecords(EngineFrame* root, const char* name) {
    FrameAnimation* records = nullptr;
    bool failed = false;
    ForFrameAndBelow(root, [&](EngineFrame* frame) {
        Sequence* translation = FrameFindTranslateSequence(frame, name);
        Sequence* rotation = FrameFindRotateSequence(frame, name);
        // The walk can't be ended from inside the visitor, so after a failure the remaining frames
        // are merely passed over.
        if (failed || (translation == nullptr && rotation == nullptr)) {
            return;
        }
        auto* record = static_cast<FrameAnimation*>(KeyframeTake(KeyframeRecordFrameAnimation));
        if (record == nullptr) {
            failed = true;
            return;
        }
        *record = {frame, FrameAnimationUpdated | FrameAnimationNewRotation, {}, nullptr, nullptr, records};
        record->translation = translation != nullptr ? MakePlayer(translation) : nullptr;
        record->rotation = rotation != nullptr ? MakePlayer(rotation) : nullptr;
        failed = (translation != nullptr && record->translation == nullptr) ||
                 (rotation != nullptr && record->rotation == nullptr);
        // The record is linked even when one of its players could not be made, so that
        // DestroyRecords reaches it and the player that was.
        records = record;
    });
    return records;
}

// A sequence lasts as long as its interpolators together: durations 0.5, 0.25 and 0.25 make 1.0,
// and one without interpolators lasts 0.
float SequenceLength(const Sequence* sequence) {
    float length = 0.0f;
    for (std::int32_t i = 0; i < sequence->numInterpolators; ++i) {
        length += sequence->interpolators[i].duration;
    }
    return length;
}

// The longest of the name's sequences on the records' frames, at least 0.
float LongestSequence(const FrameAnimation* records, const char* name) {
    float longest = 0.0f;
    for (const FrameAnimation* record = records; record != nullptr; record = record->next) {
        const FrameSequenceSet* set = FrameSequencesOf(record->frame)->set;
        // Searches the whole lists instead of taking the record's players, since a frame may hold
        // more than one sequence of the same name.
        for (const SequenceLink* list : {set->translations, set->rotations}) {
            for (const SequenceLink* link = list; link != nullptr; link = link->next) {
                if (KeyframeNamesEqual(link->sequence->name, name) && SequenceLength(link->sequence) > longest) {
                    longest = SequenceLength(link->sequence);
                }
            }
        }
    }
    return longest;
}

// What is left of a time past the duration once whole durations are taken off: above 0 and at most the duration.
// An animation of no length, or a time that is no finite number, starts again at 0, so that looping always ends.
float WrapTime(float time, float duration) {
    if (!(duration > 0.0f) || !std::isfinite(time) || !std::isfinite(duration)) {
        return 0.0f;
    }
    if (time <= duration) {
        return time;
    }
    // With a duration of 1.0, a time of 2.5 gives 0.5, while 2.0 leaves a rest of 0 and gives 1.0,
    // the end of the animation rather than its start.
    const float rest = std::fmod(time, duration);
    return rest == 0.0f ? duration : rest;
}

// The animation ran past its end: it stops and its callback decides what comes next.
void EndAnimation(Clump* clump, ClumpAnimations& animations, ClumpAnimation* entry) {
    // The entry goes to the stopped list before the callback runs, because ClumpStartAnimation
    // looks only there; a callback such as Loop could not restart it otherwise. Names are unique
    // over both lists, so unlinking by name takes out this very entry.
    Unlink(animations.playing, entry->name);
    InsertAfter(animations.stopped, entry);
    entry->time = WrapTime(entry->time, entry->duration);
    // This comes last because the callback may start the entry again or remove it, after which the
    // pointer must not be used.
    entry->callBack(clump, entry, entry->time, entry->callBackData);
}

// Drives every frame of the entry that no animation of higher priority has driven in this step.
void UpdateFrames(ClumpAnimation* entry, float delta) {
    for (FrameAnimation* record = entry->frames; record != nullptr; record = record->next) {
        FrameSequenceData* data = FrameSequencesOf(record->frame);
        // Equal priorities pass, so of two equal animations on a frame the later one in the list
        // also drives it. With priorities 1, 3, 2 in list order, the first and second drive the
        // frame and the third is passed over.
        if (data->priority <= entry->priority) {
            data->priority = entry->priority;
            FrameAnimationUpdate(record, entry->direction, delta);
        }
    }
}

// The default callback. The time is wrapped to at most the duration, so for a finite duration the
// start takes the branch that updates the frames and doesn't come back here at once.
void Loop(Clump* clump, ClumpAnimation* animation, float time, void*) {
    ClumpStartAnimation(clump, animation->name, animation->direction, animation->priority,
                        WrapTime(time, animation->duration));
}

} // namespace

ClumpAnimation* ClumpAnimationFind(const Clump* clump, const char* name) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    ClumpAnimation* before = nullptr;
    ClumpAnimation* entry = nullptr;
    // The stopped list is searched only when the playing one has no match.
    if (animations != nullptr && (entry = FindAfter(animations->playing, name, &before)) == nullptr) {
        entry = FindAfter(animations->stopped, name, &before);
    }
    return entry;
}

ClumpAnimations* ClumpAnimationsOf(const Clump* clump) {
    if (clump == nullptr || clumpOffset < 0) {
        return nullptr;
    }
    return &BlockAt(const_cast<Clump*>(clump), clumpOffset);
}

// Sets the offset that the functions taking a Clump rely on. The constructor, destructor and copy
// are handed an offset by their caller, though the copy adds its animations through
// ClumpAddAnimation and so needs this one set too.
void ClumpAnimationsSetOffset(std::int32_t offset) {
    clumpOffset = offset;
}

void* ClumpAnimationsConstruct(void* clump, std::int32_t offset, std::int32_t) {
    ClumpAnimations& animations = BlockAt(clump, offset);
    animations = {0, {nullptr, 0}, MakeHead(), MakeHead()};
    // One head may exist when the other failed, so both lists are destroyed and the block is
    // cleared, leaving no pointer to a freed head.
    if (animations.stopped == nullptr || animations.playing == nullptr) {
        DestroyList(animations.stopped);
        DestroyList(animations.playing);
        animations = {};
        return nullptr;
    }
    return clump;
}

void* ClumpAnimationsDestruct(void* clump, std::int32_t offset, std::int32_t) {
    ClumpAnimations& animations = BlockAt(clump, offset);
    DestroyList(animations.playing);
    DestroyList(animations.stopped);
    FrameListDeinitialize(&animations.frameList);
    animations = {};
    return clump;
}

// The copy has the same animations, all stopped, on its own frames.
void* ClumpAnimationsCopy(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    const ClumpAnimations& from = BlockAt(const_cast<void*>(source), offset);
    auto* copy = static_cast<Clump*>(destination);
    for (const ClumpAnimation* head : {from.stopped, from.playing}) {
        for (const ClumpAnimation* entry = head->next; entry != nullptr; entry = entry->next) {
            // Adding by name looks the sequences up on the copy's own frames, so these and the
            // copy's two list heads must be in place beforehand. An animation whose name those
            // frames don't carry is left out. The callback data pointer is shared with the source.
            ClumpAddAnimation(copy, entry->name, entry->callBack, entry->callBackData);
        }
    }
    return destination;
}

Clump* ClumpAddAnimation(Clump* clump, const char* name, ClumpAnimationCallBack callBack, void* data) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    EngineFrame* root = ClumpGetFrame(clump);
    ClumpAnimation* before = nullptr;
    // A name may occur once over both lists together, which the searches and EndAnimation depend
    // on.
    if (name == nullptr || animations == nullptr || root == nullptr ||
        FindAfter(animations->playing, name, &before) != nullptr ||
        FindAfter(animations->stopped, name, &before) != nullptr) {
        return nullptr;
    }
    // The frame list is made with the first animation and kept from then on. ClumpAddAnimationTime
    // uses it to reset the priorities.
    if (animations->frameList.count == 0 && FrameListInitialize(&animations->frameList, root) == nullptr) {
        return nullptr;
    }
    FrameAnimation* records = GatherRecords(root, name);
    if (records == nullptr) {
        return nullptr;
    }
    auto* entry = static_cast<ClumpAnimation*>(KeyframeTake(KeyframeRecordClumpAnimation));
    char* copiedName = KeyframeCopyName(name);
    if (entry == nullptr || copiedName == nullptr) {
        KeyframeGive(KeyframeRecordClumpAnimation, entry);
        EngineFree(copiedName);
        DestroyRecords(records);
        return nullptr;
    }
    *entry = {copiedName, LongestSequence(records, name),        0.0f, 1,      0,
              records,    callBack != nullptr ? callBack : Loop, data, nullptr};
    // A new animation waits in the stopped list, at time 0, until ClumpStartAnimation moves it.
    InsertAfter(animations->stopped, entry);
    // Counts the animations of both lists, so starting and stopping leave it unchanged.
    ++animations->count;
    return clump;
}

// Only a stopped animation can be removed; for one that is playing the result is null, and
// ClumpStopAnimation has to come first.
Clump* ClumpRemoveAnimation(Clump* clump, const char* name) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    ClumpAnimation* entry = animations != nullptr ? Unlink(animations->stopped, name) : nullptr;
    if (entry == nullptr) {
        return nullptr;
    }
    DestroyEntry(entry);
    --animations->count;
    return clump;
}

// Works on stopped animations only, so starting one that is already playing returns null and
// leaves it undisturbed.
Clump* ClumpStartAnimation(Clump* clump, const char* name, std::int32_t direction, std::int32_t priority, float time) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    ClumpAnimation* entry = animations != nullptr ? Unlink(animations->stopped, name) : nullptr;
    if (entry == nullptr) {
        return nullptr;
    }
    entry->priority = priority;
    entry->direction = direction;
    InsertAfter(animations->playing, entry);
    entry->time = time;
    for (FrameAnimation* record = entry->frames; record != nullptr; record = record->next) {
        record->state = FrameAnimationNewRotation;
        for (SequencePlayer* player : {record->translation, record->rotation}) {
            if (player != nullptr) {
                // Every player is set to the starting time before any frame is updated, so the
                // update below can use a delta of 0.
                SequencePlayerRewind(player, direction, time);
            }
        }
    }
    if (entry->time <= entry->duration) {
        UpdateFrames(entry, 0.0f);
    } else {
        // A start past the end counts as having ended: the entry goes straight back to the stopped
        // list and its callback is called from within this call. A callback that restarts it past
        // the end again would recurse.
        EndAnimation(clump, *animations, entry);
    }
    return clump;
}

// Stopping by hand doesn't call the callback, unlike reaching the end. The entry keeps its time,
// but a later start replaces it with the time given there.
Clump* ClumpStopAnimation(Clump* clump, const char* name) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    ClumpAnimation* entry = animations != nullptr ? Unlink(animations->playing, name) : nullptr;
    if (entry == nullptr) {
        return nullptr;
    }
    InsertAfter(animations->stopped, entry);
    return clump;
}

Clump* ClumpAddAnimationTime(Clump* clump, float delta) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    if (animations == nullptr) {
        return clump;
    }
    // Priorities hold for one step only. Without this reset, a frame once driven at priority 3
    // would stay closed to animations of priority 2 even after the first had stopped.
    for (std::int32_t i = 0; i < animations->frameList.count; ++i) {
        FrameSequencesOf(animations->frameList.frames[i])->priority = 0;
    }
    for (ClumpAnimation* entry = animations->playing->next; entry != nullptr;) {
        // Read in advance because EndAnimation moves the entry to another list. One that its
        // callback restarts goes in behind the head, already passed by this walk, so it isn't
        // advanced twice in a step.
        ClumpAnimation* next = entry->next;
        // Time grows by delta whatever the direction. With a duration of 1.0, a time of 0.9 and a
        // delta of 0.3 the entry passes its end, is wrapped to about 0.2, and Loop starts it again
        // from there.
        entry->time += delta;
        if (entry->time <= entry->duration) {
            UpdateFrames(entry, delta);
        } else {
            EndAnimation(clump, *animations, entry);
        }
        entry = next;
    }
    return clump;
}

Clump* ClumpSetAnimationCallBack(Clump* clump, const char* name, ClumpAnimationCallBack callBack, void* data) {
    ClumpAnimation* entry = ClumpAnimationFind(clump, name);
    if (entry == nullptr) {
        return nullptr;
    }
    // A null callback brings back the looping default rather than leaving none, since EndAnimation
    // calls it without a check.
    entry->callBack = callBack != nullptr ? callBack : Loop;
    entry->callBackData = data;
    return clump;
}

Clump* ClumpForAllAnimations(Clump* clump, ClumpAnimationFunction function, void* data) {
    ClumpAnimations* animations = ClumpAnimationsOf(clump);
    if (animations == nullptr) {
        return clump;
    }
    const std::int32_t playing[] = {1, 0};
    const ClumpAnimation* heads[] = {animations->playing, animations->stopped};
    for (std::int32_t list = 0; list < 2; ++list) {
        // The next entry is read first, so the function may move or remove the one it is given.
        // The stopped list's first entry is read only after the playing list is done, so an
        // animation the function stops on the first pass is met again on the second, then with 0.
        for (ClumpAnimation* entry = heads[list]->next; entry != nullptr;) {
            ClumpAnimation* next = entry->next;
            // A result of 0 ends both passes, not just the current list.
            if (function(entry, playing[list], data) == 0) {
                return clump;
            }
            entry = next;
        }
    }
    return clump;
}

// The text still belongs to the animation and is freed with it, so a caller that needs it after
// ClumpRemoveAnimation must copy it.
const char* ClumpAnimationGetName(const ClumpAnimation* animation) {
    return animation->name;
}

} // namespace engine
