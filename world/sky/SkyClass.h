#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "world/sky/SkyGeometry.h"
#include "world/sky/SkyTexture.h"

#include <cstdint>
#include <string>

// The sky behind everything else, centred on the viewer: a far background dome, a nearer cloud dome whose texture
// drifts with time and slides with the viewer's walk, and an additive horizon band. It is the first thing drawn in a
// frame, without depth, so whatever comes later covers it. It is view state: nothing of the battle reads it.
class SkyClass : public shell::Updateable, public shell::Renderable {
public:
    static constexpr std::int32_t kUpdatePriority = 1;
    static constexpr std::int32_t kRenderPriority = -1000;

    // Reads the default pictures and builds the domes and the band.
    SkyClass();
    ~SkyClass() override = default;
    SkyClass(const SkyClass&) = delete;
    SkyClass& operator=(const SkyClass&) = delete;

    // Each lets go of the layer's picture and reads the named one, with "<name>Mask.bmp" (the name without its
    // extension) as its alpha when that file is in a texture folder: true when the picture was read. A layer without
    // a picture is not drawn.
    bool SetCloudTexture(const char* name);
    bool SetBackgroundTexture(const char* name);
    bool SetHorizonTexture(const char* name);
    // The background picture repeats `tiling` times across its dome.
    void SetBackgroundTiling(std::int32_t tiling);

    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return -1; }

    // What each layer asked for last, and what the sky holds now.
    const std::string& CloudTextureName() const { return cloudName_; }
    const std::string& BackgroundTextureName() const { return backgroundName_; }
    const std::string& HorizonTextureName() const { return horizonName_; }
    const SkyTexture& CloudTexture() const { return cloud_; }
    const SkyTexture& BackgroundTexture() const { return background_; }
    const SkyTexture& HorizonTexture() const { return horizon_; }
    float CloudOffsetU() const { return cloudOffsetU_; }
    float CloudOffsetV() const { return cloudOffsetV_; }
    std::int32_t BackgroundTiling() const { return backgroundTiling_; }
    const engine::Vector3& LastViewerPosition() const { return lastViewer_; }
    const DomeVertices& CloudDome() const { return cloudDome_; }
    const DomeVertices& BackgroundDome() const { return backgroundDome_; }

private:
    DomeVertices cloudDome_;
    DomeVertices cloudDomeRest_;
    DomeVertices backgroundDome_;
    HorizonVertices horizonBand_;
    DomeIndices domeIndices_;
    HorizonIndices horizonIndices_;
    SkyTexture cloud_;
    SkyTexture background_;
    SkyTexture horizon_;
    std::string cloudName_;
    std::string backgroundName_;
    std::string horizonName_;
    engine::Vector3 lastViewer_{0.0f, 0.0f, 0.0f};
    float cloudOffsetU_ = 0.0f;
    float cloudOffsetV_ = 0.0f;
    std::int32_t backgroundTiling_ = 1;
};
