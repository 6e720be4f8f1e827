/*
 * Builds the files for tracer and muzzle flash pictures, and for the flag and debris animations,
 * in memory as lists of path and contents. The two public functions are independent: one encodes
 * painted pictures with their masks, the other writes short keyframe tracks.
 */
#include "tools/datakit/world/EffectPictures.h"

#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/world/MuzzleFlashPictures.h"
#include "tools/datakit/world/TracerPictures.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace datakit {
namespace {

// The data set's names are lower case; the game asks for them in any case.
std::string Lower(std::string name) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

} // namespace

std::vector<TextureFile> EffectPictureFiles() {
    std::vector<TextureFile> files;
    for (std::vector<MaskedPicture> pictures : {TracerPictures(), MuzzleFlashPictures()}) {
        for (const MaskedPicture& painted : pictures) {
            files.push_back({"effects/" + Lower(painted.name) + ".bmp", Bmp24File(painted.picture)});
            files.push_back({"effects/" + Lower(painted.maskName) + ".bmp", Bmp24File(painted.mask)});
        }
    }
    return files;
}

std::vector<TextureFile> EffectAnimationFiles() {
    const AnimationKey still{0.0f, {0, 0, 0, 1}, {0, 0, 0}};
    // Keys hold a time, a rotation as a quaternion x, y, z, w, and a position. 0.7071068 is the
    // sine and cosine of 45 degrees, half the angle turned, so this is 90 degrees about y.
    const AnimationKey turned{0.5f, {0, 0.7071068f, 0, 0.7071068f}, {0, 0, 0}};
    // Same pose as the first key, so a repeat starts without a jump.
    const AnimationKey back{1.0f, {0, 0, 0, 1}, {0, 0, 0}};
    const std::string sway = AnimationChunk(PlayOrderedAnimation({{still, turned, back}}, 1.0f));
    std::vector<TextureFile> files;
    // All six flag files, three owners by two sets, get the same bytes.
    for (const char* owner : {"0", "1", "2"}) {
        for (const char* set : {"0", "1"}) {
            files.push_back({std::string("models/vflags/vflag_") + owner + set + ".anm", sway});
        }
    }
    for (std::int32_t piece = 1; piece <= kDebrisAnimations; ++piece) {
        // Piece 3, for example, goes out 0.8 * 3 = 2.4: it is at height 3 and z = 1.2 after one
        // second, and back at height 0 and z = 2.4 after two.
        const float out = kDebrisThrow * static_cast<float>(piece);
        const AnimationKey thrown{0.0f, {0, 0, 0, 1}, {0, 0, 0}};
        const AnimationKey top{kDebrisSeconds / 2, {0.7071068f, 0, 0, 0.7071068f}, {0, kDebrisRise, out / 2}};
        const AnimationKey landed{kDebrisSeconds, {1, 0, 0, 0}, {0, 0, out}};
        // The literal 0 before the number keeps the names at two digits only while
        // kDebrisAnimations is below 10.
        files.push_back({"models/vflags/exp_debree_0" + std::to_string(piece) + ".anm",
                         AnimationChunk(PlayOrderedAnimation({{thrown, top, landed}}, kDebrisSeconds))});
    }
    return files;
}

} // namespace datakit
