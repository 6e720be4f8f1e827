/*
 * Draws one textured, turned square straight through the Direct3D 7 device. DrawCameraArrow first
 * makes sure that it has a device and a surface, lets Corners work out the four screen positions
 * and builds the vertices from them. A SavedArrowStates object is then made before SetArrowStates
 * changes the device, and its destructor writes the old values back after the draw call. A state
 * added to SetArrowStates must also join the saved lists, or it stays changed for whatever is
 * drawn next.
 */
#include "screens/CameraArrowPass.h"

#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "util/2d/QuadDraw.h"
#include "util/2d/ScreenVertex.h"
#include "util/2d/Texture.h"

#include <array>

namespace screens {
namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using Tss = d3d::TextureStageState;

// Before turning, the square covers x from -16 to 0 and z from 0 to 16, so the corner it turns
// about is its top right one.
constexpr float kSide = 16.0f;
constexpr std::uint32_t kArrowWhite = 0xFFFFFFFF;
constexpr std::uint32_t kNoDrawFlags = 0;
// These lists have to name every state that SetArrowStates sets. The arrays of saved values take
// their sizes from them.
constexpr std::array kRenderStates = {RenderState::ZEnable,  RenderState::ZWriteEnable, RenderState::AlphaBlendEnable,
                                      RenderState::SrcBlend, RenderState::DestBlend,    RenderState::CullMode};
constexpr std::array kStageStates = {Tss::AlphaOp, Tss::AlphaArg1, Tss::AlphaArg2};

// The states the arrow changes, read before it draws and written back after it.
class SavedArrowStates {
public:
    explicit SavedArrowStates(d3d::Device& device) : device_(device) {
        for (std::size_t i = 0; i < kRenderStates.size(); ++i) {
            device_.GetRenderState(kRenderStates[i], renderStates_[i]);
        }
        for (std::size_t i = 0; i < kStageStates.size(); ++i) {
            device_.GetTextureStageState(QN_Util::kQuadStage, kStageStates[i], stageStates_[i]);
        }
        // The texture is no numbered state and is kept apart: the draw binds the arrow's surface
        // to the same stage.
        device_.GetTexture(QN_Util::kQuadStage, texture_);
    }
    ~SavedArrowStates() {
        for (std::size_t i = 0; i < kRenderStates.size(); ++i) {
            device_.SetRenderState(kRenderStates[i], renderStates_[i]);
        }
        for (std::size_t i = 0; i < kStageStates.size(); ++i) {
            device_.SetTextureStageState(QN_Util::kQuadStage, kStageStates[i], stageStates_[i]);
        }
        device_.SetTexture(QN_Util::kQuadStage, texture_.Get());
    }
    // A copy would write the states back a second time when it is destroyed, over anything set in
    // between.
    SavedArrowStates(const SavedArrowStates&) = delete;
    SavedArrowStates& operator=(const SavedArrowStates&) = delete;

private:
    d3d::Device& device_;
    std::array<std::uint32_t, kRenderStates.size()> renderStates_{};
    std::array<std::uint32_t, kStageStates.size()> stageStates_{};
    platform::ddraw::Ref<platform::ddraw::Surface> texture_;
};

// The vertices are opaque white, so modulating their alpha with the texture's leaves the texture's
// own: at a texture alpha of 0.25 a quarter of the arrow mixes with three quarters of what lies
// behind. The stage's colour operation is not touched and stays as the draw finds it.
void SetArrowStates(d3d::Device& device) {
    device.SetTextureStageState(QN_Util::kQuadStage, Tss::AlphaOp, d3d::TextureOp::Modulate);
    device.SetTextureStageState(QN_Util::kQuadStage, Tss::AlphaArg1, d3d::TextureArg::Diffuse);
    device.SetTextureStageState(QN_Util::kQuadStage, Tss::AlphaArg2, d3d::TextureArg::Texture);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
    device.SetRenderState(RenderState::CullMode, d3d::Cull::None);
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::ZWriteEnable, 0);
}

// The square's corners in (x, z), turned and moved onto the pixel, in the quads' corner order.
std::array<engine::Vector3, QN_Util::kQuadCornerCount> Corners(float x, float y, float degrees) {
    // z stands for the screen's y here, and y stays 0. The order is top left, top right, bottom
    // left, bottom right, which kU and kV follow.
    const std::array<engine::Vector3, QN_Util::kQuadCornerCount> square = {
        engine::Vector3{-kSide, 0.0f, 0.0f}, engine::Vector3{0.0f, 0.0f, 0.0f}, engine::Vector3{-kSide, 0.0f, kSide},
        engine::Vector3{0.0f, 0.0f, kSide}};
    engine::Matrix matrix = engine::kMatrixIdentity;
    const engine::Vector3 down{0.0f, -1.0f, 0.0f};
    const engine::Vector3 onto{x, 0.0f, y};
    // The turn has to come before the move. It is about the origin, where the corner (0, 0) still
    // lies; after the move it would swing the square about the screen's corner. With x 100, y 50
    // and no turn the corners are (84, 50), (100, 50), (84, 66) and (100, 66).
    engine::MatrixRotate(&matrix, &down, degrees, engine::MatrixCombinePostConcat);
    engine::MatrixTranslate(&matrix, &onto, engine::MatrixCombinePostConcat);
    std::array<engine::Vector3, QN_Util::kQuadCornerCount> turned{};
    engine::Vector3TransformPoints(turned.data(), square.data(), static_cast<std::int32_t>(square.size()), &matrix);
    return turned;
}

} // namespace

void DrawCameraArrow(QN_Util::Texture& texture, float x, float y, float degrees) {
    d3d::Device* device = engine::D3D7GetDevice();
    platform::ddraw::Surface* surface = texture.GetSurface();
    if (device == nullptr || surface == nullptr) {
        return;
    }
    const std::array<engine::Vector3, QN_Util::kQuadCornerCount> corners = Corners(x, y, degrees);
    constexpr std::array<float, QN_Util::kQuadCornerCount> kU = {0.0f, 1.0f, 0.0f, 1.0f};
    constexpr std::array<float, QN_Util::kQuadCornerCount> kV = {0.0f, 0.0f, 1.0f, 1.0f};
    std::array<QN_Util::ScreenVertex, QN_Util::kQuadCornerCount> quad{};
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i] = {corners[i].x, corners[i].z, QN_Util::kQuadDepth, QN_Util::kQuadRecipW, kArrowWhite, kU[i], kV[i]};
    }
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement and
    // put the states back before the draw.
    const SavedArrowStates saved(*device);
    SetArrowStates(*device);
    device->SetTexture(QN_Util::kQuadStage, surface);
    device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, QN_Util::kScreenVertexFormat, quad.data(),
                                 quad.size(), QN_Util::kQuadIndices, QN_Util::kQuadIndexCount, kNoDrawFlags);
}

} // namespace screens
