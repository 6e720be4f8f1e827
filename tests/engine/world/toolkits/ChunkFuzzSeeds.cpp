// Writes the seeds of the chunk-file fuzz target into a folder, with the engine's own writers: files of
// atomics whose extension chunks hold the test plugins' data, frame lists, splines, images and a keyframe animation
// set.

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/image/Image.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/keyframe/AnimationSet.h"
#include "platform/fs/FileSystem.h"
#include "tests/engine/core/support/AtomicTestPlugins.h"
#include "tests/engine/core/support/ImageChunkFile.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace engine;
using namespace enginetest;

// What the test plugins store with one atomic; 0 and an empty name serve as the plain case in the
// seeds below.
struct AtomicContent {
    std::int32_t number;
    const char* name;
};

bool WriteSeed(const char* fileName, const std::vector<AtomicContent>& atomics) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, fileName);
    if (stream == nullptr) {
        return false;
    }
    // Stays false after the first failure. Later atomics are still created and destroyed, but no
    // longer written.
    bool written = true;
    for (const AtomicContent& content : atomics) {
        Atomic* atomic = AtomicCreate();
        atomic->frameIndex = 0;
        atomic->flags = 5;
        AtomicNumber(atomic) = content.number;
        // Cuts a name that is too long for the plugin's field and always terminates it.
        std::snprintf(AtomicNameOf(atomic).text, sizeof(AtomicName::text), "%s", content.name);
        written = written && AtomicStreamWrite(atomic, stream) != nullptr;
        AtomicDestroy(atomic);
    }
    // The close comes first in the condition, so it happens even after a failed write, and its own
    // failure counts too.
    return StreamClose(stream, nullptr) != 0 && written;
}

// A hierarchy of `limbs` chains of `joints` frames below one root, each joint turned and moved a little.
bool WriteFrameListSeed(const char* fileName, std::int32_t limbs, std::int32_t joints) {
    // With no limbs the root stays alone. Otherwise there are 1 + limbs * joints frames: 5 for one
    // chain of 4, 7 for three of 2.
    EngineFrame* root = FrameCreate();
    const Vector3 offset{0.0f, 0.5f, 1.0f};
    const Vector3 axis{0.0f, 0.0f, 1.0f};
    for (std::int32_t limb = 0; limb < limbs; ++limb) {
        EngineFrame* parent = root;
        for (std::int32_t joint = 0; joint < joints; ++joint) {
            EngineFrame* frame = FrameCreate();
            // The rotation replaces the frame's matrix, so it has to come before the translation,
            // which it would otherwise wipe out. Limbs turn by 15, 30 and 45 degrees a joint.
            FrameRotate(frame, &axis, 15.0f * static_cast<float>(limb + 1), MatrixCombineReplace);
            FrameTranslate(frame, &offset, MatrixCombinePostConcat);
            FrameAddChild(parent, frame);
            // The next joint hangs below this one, which makes a chain instead of siblings.
            parent = frame;
        }
    }
    FrameList list{};
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, fileName);
    const bool written = stream != nullptr && FrameListInitialize(&list, root) != nullptr &&
                         FrameListStreamWrite(&list, stream) != nullptr;
    // The list starts zeroed and is released even if the stream did not open and it was never
    // filled. It goes before the frames it was made from.
    FrameListDeinitialize(&list);
    FrameDestroyHierarchy(root);
    return stream != nullptr && StreamClose(stream, nullptr) != 0 && written;
}

bool WriteSplineSeed(const char* fileName, std::int32_t type, std::int32_t count, const char* name) {
    std::vector<Vector3> points;
    // Points advance by 4 along x while z cycles through 0, 1, 2: the fourth is (12, 0, 0).
    for (std::int32_t i = 0; i < count; ++i) {
        points.push_back({static_cast<float>(i) * 4.0f, 0.0f, static_cast<float>(i % 3)});
    }
    Spline* spline = SplineCreate(count, type, points.data());
    if (spline == nullptr) {
        return false;
    }
    std::snprintf(spline->name, sizeof spline->name, "%s", name);
    const bool written = SplineWrite(spline, fileName) != 0;
    SplineDestroy(spline);
    return written;
}

// A small image of each depth, its pixels and palette counting up.
bool WriteImageSeed(const char* fileName, std::int32_t width, std::int32_t height, std::int32_t depth) {
    Image* image = ImageCreate(width, height, depth);
    if (image == nullptr || ImageAllocatePixels(image) == nullptr) {
        return false;
    }
    // The loop runs past the last pixel row into the palette, so it counts on the palette's
    // four-byte entries following the pixels in the same block. At 4 bits that is 16 entries, 64
    // bytes more.
    const std::int32_t bytes = image->stride * height + ImagePaletteEntries(depth) * 4;
    for (std::int32_t i = 0; i < bytes; ++i) {
        // The value wraps at 256: byte 36 is 252 and byte 37 is 3.
        image->pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    const bool written = WriteImageChunkFile(image, fileName) != nullptr;
    ImageDestroy(image);
    return written;
}

// A set of one animation: a turn of the frame tagged 1 and a two-step walk of the frame tagged 2.
bool WriteAnimationSetSeed(const char* fileName) {
    KeyframeAnimationSet* set = KeyframeAnimationSetCreate();
    KeyframeAnimationSetEntry* entry = KeyframeAnimationSetEntryCreate(2);
    constexpr char kName[] = "walk";
    // The size includes the terminator. Name, entry and sequences are not released one by one
    // here; only the set is destroyed at the end.
    entry->name = static_cast<char*>(EngineMalloc(sizeof kName));
    std::memcpy(entry->name, kName, sizeof kName);
    set->entries = entry;
    set->numEntries = 1;
    Sequence* turn = SequenceCreate(kName, SequenceTypeRotate, 2, 1);
    // A quarter turn about y: both parts are the sine and cosine of 45 degrees, half the angle.
    // Only key 1 is set; key 0 stays as created.
    const Quaternion quarter{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    SequenceSetRotateKey(turn, 1, &quarter);
    SequenceSetInterpolator(turn, 0, 0, 1, 0.5f);
    Sequence* walk = SequenceCreate(kName, SequenceTypeTranslate, 3, 2);
    const Vector3 far{0.0f, 0.0f, 2.0f};
    SequenceSetTranslateKey(walk, 2, &far);
    // Two steps over three keys: the first leads from key 0 to 1, the second from 1 to 2, so they
    // share the middle key. Only the last key is given a position.
    SequenceSetInterpolator(walk, 0, 0, 1, 1.0f);
    SequenceSetInterpolator(walk, 1, 1, 2, 1.0f);
    entry->sequences[0] = turn;
    entry->sequences[1] = walk;
    // Tags pair with sequences by index: the turn goes to tag 1, the walk to tag 2.
    entry->tags[0] = 1;
    entry->tags[1] = 2;
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, fileName);
    const bool written = stream != nullptr && KeyframeAnimationStreamWrite(set, stream) != nullptr;
    KeyframeAnimationSetDestroy(set);
    return stream != nullptr && StreamClose(stream, nullptr) != 0 && written;
}

// The same three plugins in the same order as in the fuzz target, so what is written here meets
// the same readers there.
bool AttachPlugins() {
    return AttachAtomicTestPlugins() && SplinePluginAttach() && KeyframeAnimationPluginAttach() != 0;
}

} // namespace

int main(int argc, char** argv) {
    // The seeds are opened by bare name, so the folder must exist and become current before
    // anything is written.
    if (argc != 2 || !platform::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "usage: %s <existing folder>\n", argv[0]);
        return 2;
    }
    if (!StartEngineOnScriptedDevice(AttachPlugins)) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    // Stops at the first seed that fails; those already written stay in the folder.
    const bool written = WriteSeed("empty-extension.dff", {{0, ""}}) && WriteSeed("number.dff", {{22005, ""}}) &&
                         WriteSeed("name.dff", {{0, "Turret"}}) &&
                         WriteSeed("three-atomics.dff", {{1, "Hull"}, {0, ""}, {-7, "Gun barrel long"}}) &&
                         WriteFrameListSeed("lone-frame.frl", 0, 0) && WriteFrameListSeed("chain.frl", 1, 4) &&
                         WriteFrameListSeed("limbs.frl", 3, 2) &&
                         WriteSplineSeed("open.spl", SplineTypeOpen, 5, "path") &&
                         WriteSplineSeed("closed.spl", SplineTypeClosed, 3, "loop") &&
                         WriteSplineSeed("long.spl", SplineTypeOpen, 12, "") && WriteImageSeed("four.img", 5, 3, 4) &&
                         WriteImageSeed("eight.img", 2, 2, 8) && WriteImageSeed("full.img", 3, 4, 32) &&
                         WriteAnimationSetSeed("walk.anims");
    // Runs whether or not the seeds were written, before the exit code is chosen.
    ShutDownEngine();
    if (!written) {
        std::fprintf(stderr, "a seed could not be written\n");
        return 1;
    }
    return 0;
}
