/*
 * Draws the trees that the update step put into TreeDrawList, in the order of that list. Render
 * first makes a TreeStates object, which saves the device states and sets those the trees need,
 * and whose destructor puts them back when Render returns. For each tree it then sets a material
 * carrying the tree's alpha, a world matrix built from its place and sway, and the texture of its
 * species before drawing the mesh snapshot. Visibility, alpha and level of detail are decided
 * beforehand and only read here.
 */
#include "engine/core/math/Angles.h"
#include "gamedata/AIOptionsC.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/d3dx/MatrixMath.h"
#include "world/EnvironmentSystem.h"
#include "world/collide/MeshSnapshot.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"
#include "world/trees/Trees.h"

#include <cmath>

namespace {

namespace d3d = platform::d3d;
namespace d3dx = platform::d3dx;
using RS = d3d::RenderState;
using TS = d3d::TextureStageState;

// What the trees set, each put back as it was found so that whatever draws next sees the device unchanged.
struct SavedState {
    // True for a render state, false for a state of texture stage 0; it picks which pair of device
    // calls saves and sets the entry.
    bool render;
    std::uint32_t state;
    std::uint32_t value;
};

// The alpha operation multiplies the tree's own alpha into that of the texture: 0.25 on a solid
// texel blends at a quarter. The alpha test then drops pixels whose alpha is zero. With culling
// off, flat leaf faces show from both sides.
constexpr SavedState kTreeStates[] = {
    {false, TS::AlphaArg1, d3d::TextureArg::Current},
    {false, TS::AlphaArg2, d3d::TextureArg::Texture},
    {false, TS::AlphaOp, d3d::TextureOp::Modulate},
    {false, TS::ColorArg1, d3d::TextureArg::Texture},
    {false, TS::ColorArg2, d3d::TextureArg::Diffuse},
    {false, TS::ColorOp, d3d::TextureOp::Modulate},
    {false, TS::MinFilter, d3d::MinFilter::Point},
    {false, TS::MagFilter, d3d::MagFilter::Point},
    {false, TS::Address, d3d::TextureAddress::Wrap},
    {true, RS::CullMode, d3d::Cull::None},
    {true, RS::AlphaBlendEnable, 1},
    {true, RS::SrcBlend, d3d::Blend::SrcAlpha},
    {true, RS::DestBlend, d3d::Blend::InvSrcAlpha},
    {true, RS::AlphaTestEnable, 1},
    {true, RS::AlphaFunc, d3d::Compare::NotEqual},
    {true, RS::AlphaRef, 0},
};

class TreeStates {
public:
    explicit TreeStates(d3d::Device& device) : device_(device) {
        device_.GetMaterial(material_);
        device_.GetTransform(d3d::TransformState::World, world_);
        // Slot k of saved_ belongs to entry k of the table. Each old value is read before the new
        // one is set, or the destructor would restore the trees' own value.
        for (std::size_t k = 0; k < std::size(kTreeStates); ++k) {
            const SavedState& s = kTreeStates[k];
            if (s.render) {
                device_.GetRenderState(s.state, saved_[k]);
                device_.SetRenderState(s.state, s.value);
            } else {
                device_.GetTextureStageState(0, s.state, saved_[k]);
                device_.SetTextureStageState(0, s.state, s.value);
            }
        }
    }
    ~TreeStates() {
        for (std::size_t k = std::size(kTreeStates); k-- > 0;) {
            const SavedState& s = kTreeStates[k];
            if (s.render) {
                device_.SetRenderState(s.state, saved_[k]);
            } else {
                device_.SetTextureStageState(0, s.state, saved_[k]);
            }
        }
        device_.SetTransform(d3d::TransformState::World, world_);
        device_.SetMaterial(material_);
    }
    TreeStates(const TreeStates&) = delete;
    TreeStates& operator=(const TreeStates&) = delete;

private:
    d3d::Device& device_;
    d3d::Material material_{};
    d3d::Matrix world_{};
    std::array<std::uint32_t, std::size(kTreeStates)> saved_{};
};

// Scale, then the sway and heading, then the place. The lean goes through pitch and roll by the turned heading, so
// that every tree leans toward the same world direction whatever its own heading.
d3d::Matrix TreeWorldMatrix(const TreeInstance& tree) {
    const float yaw = (tree.twist + tree.heading + static_cast<float>(WindHeading)) * engine::kRadiansPerDegree;
    const float lean = tree.lean * engine::kRadiansPerDegree;
    const d3d::Matrix scale = d3dx::MatrixScaling(tree.scale, tree.scale, tree.scale);
    // With a yaw of 0 the lean is all roll, with 90 degrees it is all pitch; in both cases the top
    // tips toward positive x. The minus sign on the roll is what makes the two agree.
    const d3d::Matrix rotation = d3dx::MatrixRotationYawPitchRoll(yaw, lean * std::sin(yaw), -lean * std::cos(yaw));
    const d3d::Matrix place = d3dx::MatrixTranslation(tree.x, tree.y, tree.z);
    return d3dx::MatrixMultiply(d3dx::MatrixMultiply(scale, rotation), place);
}

} // namespace

void TreeUpdaterRenderer::Render() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    d3d::Device* device = EnvironmentDevice();
    // Without an options object the trees are shown. Leaving here, before TreeStates exists, means
    // the device is not touched at all.
    if (!TreesLoaded() || (options != nullptr && !options->showTrees) || device == nullptr) {
        return;
    }
    const TreeStates states(*device);
    platform::ddraw::Surface* lastSurface = nullptr;
    for (const TreeInstance* tree : TreeDrawList) {
        // BuildTreeDrawList ends a short list with a null entry. A full list has none, and the
        // loop ends with the array.
        if (tree == nullptr) {
            break;
        }
        const MeshSnapshot* model = TreeModel(tree->species, tree->level);
        if (model == nullptr) {
            continue;
        }
        // A copy, so that one tree's alpha does not stay in the shared material.
        d3d::Material material = TreeMaterial;
        material.diffuse.a = tree->alpha;
        device->SetMaterial(material);
        device->SetTransform(d3d::TransformState::World, TreeWorldMatrix(*tree));
        // A species without a texture draws with the one set before it.
        QN_Util::Texture* texture = TreeTexture(tree->species);
        platform::ddraw::Surface* surface = texture != nullptr ? texture->GetSurface() : nullptr;
        // Neighbours in the list that share a texture cost one SetTexture call. The list is sorted
        // by distance, not by species, so a texture may be set many times in a frame.
        if (surface != nullptr && surface != lastSurface) {
            device->SetTexture(0, surface);
            lastSurface = surface;
        }
        model->DrawGroup(*device, 0);
    }
}
