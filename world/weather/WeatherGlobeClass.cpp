/*
 * Draws rain or snow as a textured globe centred on the viewer and tilted by the wind. The
 * constructor turns the battle's weather value into rain, snow or none, and loads the mesh and its
 * frames only for the first two. Render asks Drawn whether to go on, sets up lights, fog and
 * blending, draws one frame of the animation and puts the states back. TheWeatherGlobeState holds
 * the switches and the scale, which are read anew on each drawing.
 */
#include "world/weather/WeatherGlobeClass.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/math/Angles.h"
#include "engine/world/atomic/Atomic.h"
#include "gamedata/AIOptionsC.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/d3dx/MatrixMath.h"
#include "util/2d/TextureFlags.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/effects/EffectStates.h"
#include "world/models/ModelFiles.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/weather/WeatherGlobeState.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using TS = d3d::TextureStageState;

constexpr const char* kGlobeModel = "models\\World\\weather_globe_rain_0.dff";
constexpr const char* kRainFrames = "Textures\\weatherGlobe\\globe_rain_";
constexpr const char* kSnowFrames = "Textures\\weatherGlobe\\globe_snow_";
constexpr std::int32_t kFrameFlags = QN_Util::TextureFlagReserved | QN_Util::TextureFlagMask;
// Pi / 4 radians, which is 45 degrees: the most the globe leans about either axis.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;

} // namespace

// Heading 0 gives a turn of 0, a sine term of 0 and a cosine term of -45 degrees; heading 90 gives
// a turn of 90, a sine term of 45 and a cosine term of about 0.
GlobeTilt GlobeTiltForWind(float headingDegrees) {
    const float a = headingDegrees * engine::kRadiansPerDegree;
    return {a, std::sin(a) * kQuarterTurn, -std::cos(a) * kQuarterTurn};
}

WeatherGlobeClass::WeatherGlobeClass(std::int32_t battleWeather, float windHeadingDegrees)
    : Renderable(kRenderPriority, "WGlobe"), windHeading_(windHeadingDegrees) {
    // Back to the defaults, so switches and scale set during an earlier globe do not carry over.
    TheWeatherGlobeState = WeatherGlobeState{};
    weather_ = battleWeather == kBattleRain ? Rain : battleWeather == kBattleSnow ? Snow : None;
    TheWeatherGlobeState.shown = weather_ != None;
    // In other weather nothing is loaded, and shown stays false so that Drawn refuses.
    if (weather_ == None) {
        return;
    }
    if (engine::Clump* globe = read_dff_file(kGlobeModel, nullptr)) {
        mesh_ = MeshSnapshot::FromClump(globe);
        engine::ClumpDestroy(globe);
    }
    const std::string stem = weather_ == Rain ? kRainFrames : kSnowFrames;
    // Numbers run from 0 without padding, and the first missing file ends the run: with 0, 1 and 3
    // present, two frames are kept.
    while (frameCount_ < kMaxFrames) {
        const std::string name = stem + std::to_string(frameCount_) + ".bmp";
        QN_Util::Texture* frame = QN_Util::Texture::Load(QN_Util::String(name.c_str()), kFrameFlags, QN_Util::String());
        if (frame == nullptr) {
            break;
        }
        // Only loaded textures are stored, so each index below frameCount_ is filled; Render uses
        // the frame without a null test.
        frames_[static_cast<std::size_t>(frameCount_++)] = frame;
    }
    // Set even when the mesh or the frames were missing; Render tests for both itself.
    TheWeatherGlobeState.loaded = true;
}

bool WeatherGlobeClass::Drawn() const {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return TheWeatherGlobeState.shown && options != nullptr && options->showWeatherGlobe &&
           TheWeatherGlobeState.enabled;
}

void WeatherGlobeClass::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr || !Drawn()) {
        return;
    }
    // Everything changed goes back, the point filtering of a scaled globe included, so that what draws next is not
    // sampled differently.
    EffectStates states(*device, kept::kSprites | kept::kStageFilters);
    PrepareEnvironmentLights();
    if (TheEnvironment.settings != nullptr) {
        TheEnvironment.settings->ApplyFog();
    }
    const float scale = TheWeatherGlobeState.scale;
    // AlphaOp is set again before the mesh is drawn, so both branches end up modulating; they
    // differ in the alpha arguments and the filters.
    if (scale != 1.0f) {
        device->SetTextureStageState(0, TS::AlphaArg1, d3d::TextureArg::Current);
        device->SetTextureStageState(0, TS::MinFilter, d3d::MinFilter::Point);
        device->SetTextureStageState(0, TS::MagFilter, d3d::MagFilter::Point);
    } else {
        device->SetTextureStageState(0, TS::AlphaArg1, d3d::TextureArg::Diffuse);
        device->SetTextureStageState(0, TS::AlphaArg2, d3d::TextureArg::Texture);
        device->SetTextureStageState(0, TS::AlphaOp, d3d::TextureOp::Modulate);
    }
    // The globe surrounds the viewer, so writing its depth would hide things drawn later beyond
    // it.
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    // Seen from inside: no face may be culled, whichever winding the last drawing left.
    device->SetRenderState(RenderState::CullMode, d3d::Cull::None);
    // Lit through a white material of its own, not whatever material the last model drawn left behind.
    d3d::Material white;
    white.diffuse = white.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(white);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // Ordinary blending by alpha: a source alpha of 0.25 gives a quarter globe and three quarters
    // of what is behind it.
    device->SetRenderState(RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, d3d::Blend::InvSrcAlpha);

    namespace d3dx = platform::d3dx;
    const GlobeTilt tilt = GlobeTiltForWind(windHeading_);
    // Scale, then tilt, then move. With the move any earlier, the viewer's position would be
    // scaled or turned as well and the globe would no longer be centred there.
    const d3d::Matrix world =
        d3dx::MatrixMultiply(d3dx::MatrixMultiply(d3dx::MatrixScaling(scale, scale, scale),
                                                  d3dx::MatrixRotationYawPitchRoll(tilt.yaw, tilt.pitch, tilt.roll)),
                             d3dx::MatrixTranslation(ViewerPosition.x, ViewerPosition.y, ViewerPosition.z));
    device->SetTransform(d3d::TransformState::World, world);

    if (mesh_ != nullptr) {
        // Also keeps the modulo below from dividing by zero; without frames the mesh is drawn with
        // the texture already bound.
        if (frameCount_ > 0) {
            device->SetTexture(0, frames_[static_cast<std::size_t>(currentFrame_)]->GetSurface());
            // Moves on once per drawing and not by the clock, so the speed follows the frame rate;
            // three frames run 0, 1, 2, 0.
            currentFrame_ = (currentFrame_ + 1) % frameCount_;
        }
        device->SetTextureStageState(0, TS::AlphaOp, d3d::TextureOp::Modulate);
        const std::vector<MeshSnapshot::Vertex>& vertices = mesh_->Vertices();
        for (const MeshSnapshot::MaterialGroup& group : mesh_->Groups()) {
            device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, MeshSnapshot::kVertexFormat, vertices.data(),
                                         static_cast<std::uint32_t>(vertices.size()), group.indices.data(),
                                         static_cast<std::uint32_t>(group.indices.size()), 0);
        }
    }

    ApplyEnvironmentLights();
    if (TheEnvironment.settings != nullptr) {
        TheEnvironment.settings->EndFrame();
    }
    states.Restore();
}
