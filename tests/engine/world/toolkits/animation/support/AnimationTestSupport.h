#pragma once

#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/StdKeyFrame.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace enginetest {

inline bool AttachAnimation() {
    return engine::HierarchicalAnimationPluginAttach() != 0;
}

// Every animation test runs on a started engine with the hierarchical animation plugin.
class AnimationTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice(AttachAnimation)); }

    // The first animation chunk of the bytes, as AnimationRead finds it.
    static engine::Animation* ReadAnimation(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        engine::Animation* animation = nullptr;
        if (engine::StreamFindChunk(stream, engine::ChunkTypeAnimation, nullptr, nullptr) != 0) {
            animation = engine::AnimationStreamRead(stream);
        }
        engine::StreamClose(stream, nullptr);
        return animation;
    }

    static std::string Written(const engine::Animation* animation) {
        return WrittenBytes(
            [animation](engine::Stream* stream) { EXPECT_EQ(engine::AnimationStreamWrite(animation, stream), 1); });
    }

    static engine::Animation* ReadTracks(const std::vector<datakit::NodeTrack>& tracks, float duration) {
        return ReadAnimation(datakit::AnimationChunk(datakit::PlayOrderedAnimation(tracks, duration)));
    }
};

// A key turned `degrees` about z and moved to x = `x`.
inline datakit::AnimationKey TurnKey(float time, float degrees, float x = 0.0f) {
    const float half = degrees * 3.14159265f / 360.0f;
    datakit::AnimationKey key;
    key.time = time;
    key.rotation[2] = std::sin(half);
    key.rotation[3] = std::cos(half);
    key.translation[0] = x;
    return key;
}

// A track moving along x: one key at each time, x equal to the time.
inline datakit::NodeTrack Slide(const std::vector<float>& times) {
    datakit::NodeTrack track;
    for (const float time : times) {
        track.push_back(TurnKey(time, 0.0f, time));
    }
    return track;
}

inline const engine::StdKeyFrame& Pose(const engine::Hierarchy* hierarchy, std::int32_t node) {
    return *reinterpret_cast<const engine::StdKeyFrame*>(
        engine::HierarchyKeyFrame(hierarchy, engine::HierarchyInterpolated, node));
}

} // namespace enginetest
