// Writes the seeds of the animation fuzz target into a folder: the soldier's skeleton and cycles, and small
// animations of one, two and three nodes.

#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace datakit;

// The rotation is not normalised: w stays 1 while y grows with the time. For 90 degrees at time 2,
// y is 90 * 2 / 360 = 0.5 and the z translation is 2. A key at time 0 is the identity.
NodeTrack Track(const std::vector<float>& times, float degrees) {
    NodeTrack track;
    for (const float time : times) {
        AnimationKey key;
        key.time = time;
        key.rotation[1] = degrees * time / 360.0f;
        key.rotation[3] = 1.0f;
        key.translation[2] = time;
        track.push_back(key);
    }
    return track;
}

bool WriteSeed(const std::string& folder, const char* name, const std::string& bytes) {
    // Binary mode keeps bytes that look like line ends as they are. A file that cannot be opened
    // leaves the stream failed, so the test after the write covers that too.
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <existing folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The chain stops at the first seed that fails, and the files before it stay in the folder.
    // Each track made here starts at 0 and ends at the duration given with it, as in {0, 3, 4}
    // with 4.0.
    const bool written =
        WriteSeed(folder, "skeleton.frl", SkeletonFrameListChunk(SoldierSkeleton())) &&
        WriteSeed(folder, "walk.anm", AnimationChunk(PlayOrderedAnimation(SoldierWalk(), kSoldierWalkDuration))) &&
        WriteSeed(folder, "idle.anm", AnimationChunk(PlayOrderedAnimation(SoldierIdle(), kSoldierIdleDuration))) &&
        WriteSeed(folder, "one.anm", AnimationChunk(PlayOrderedAnimation({Track({0, 2}, 90)}, 2.0f))) &&
        WriteSeed(folder, "two.anm",
                  AnimationChunk(PlayOrderedAnimation({Track({0, 1, 2, 4}, 30), Track({0, 3, 4}, -60)}, 4.0f))) &&
        WriteSeed(folder, "three.anm",
                  AnimationChunk(PlayOrderedAnimation(
                      {Track({0, 0.5f, 1}, 10), Track({0, 0.25f, 0.75f, 1}, 20), Track({0, 1}, 30)}, 1.0f)));
    if (!written) {
        std::fprintf(stderr, "a seed could not be written\n");
        return 1;
    }
    return 0;
}
