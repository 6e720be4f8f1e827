#pragma once

#include "shell/base/Renderable.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/collide/MeshSnapshot.h"

#include <array>
#include <cstdint>
#include <memory>

// In a battle fought in rain or snow, a textured globe around the viewer plays a looped sequence of falling rain or
// snow, tilted by the wind's heading; one frame of the sequence per rendered frame. Made by the battle's set-up with
// the battle's weather value and the vegetation settings' wind heading (read once at start-up, so fixed for the
// battle), and deleted when the battle ends.
class WeatherGlobeClass : public shell::Renderable {
public:
    static constexpr std::int32_t kRenderPriority = 300;
    static constexpr std::int32_t kMaxFrames = 20;
    enum Weather : std::int32_t { None = 0, Rain = 1, Snow = 2 };
    // The battle's weather values that bring a globe.
    static constexpr std::int32_t kBattleRain = 1;
    static constexpr std::int32_t kBattleSnow = 5;

    // Resets the shared state; for rain or snow reads the globe model and the frames from number 0 until one is
    // missing, at most kMaxFrames. The heading is in degrees.
    WeatherGlobeClass(std::int32_t battleWeather, float windHeadingDegrees);

    // Drawn only while the battle's weather is shown, the options' weather switch is on and the camera allows it.
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    std::int32_t GetWeather() const { return weather_; }
    std::int32_t FrameCount() const { return frameCount_; }
    std::int32_t CurrentFrame() const { return currentFrame_; }
    const MeshSnapshot* Mesh() const { return mesh_.get(); }

private:
    bool Drawn() const;

    std::int32_t weather_ = None;
    float windHeading_ = 0.0f;
    std::int32_t frameCount_ = 0;
    std::int32_t currentFrame_ = 0;
    std::unique_ptr<MeshSnapshot> mesh_;
    std::array<QN_Util::RefPtr<QN_Util::Texture>, kMaxFrames> frames_;
};

// The globe's turn for a wind heading in degrees: yaw = heading, pitch = sin(heading) x pi/4, roll = -cos(heading) x
// pi/4, in radians.
struct GlobeTilt {
    float yaw;
    float pitch;
    float roll;
};
GlobeTilt GlobeTiltForWind(float headingDegrees);
