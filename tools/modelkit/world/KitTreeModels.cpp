#include "tools/modelkit/KitMesh.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/KitParts.h"

#include <cmath>
#include <string>

namespace modelkit {
namespace {

constexpr float kPi = 3.14159265f;
// Half a pixel of the 64-pixel picture, kept off each region's edge so that no neighbouring region bleeds in.
constexpr float kRegionInset = 0.5f / 64.0f;
constexpr engine::TexCoords kSideTopLeft{kRegionInset, kRegionInset};
constexpr engine::TexCoords kSideBottomRight{0.5f - kRegionInset, 1.0f - kRegionInset};
constexpr engine::TexCoords kAboveTopLeft{0.5f + kRegionInset, kRegionInset};
constexpr engine::TexCoords kAboveBottomRight{1.0f - kRegionInset, 0.5f - kRegionInset};
constexpr engine::TexCoords kBarkTopLeft{0.5f + kRegionInset, 0.5f + kRegionInset};
constexpr engine::TexCoords kBarkBottomRight{1.0f - kRegionInset, 1.0f - kRegionInset};
constexpr engine::Rgba kUntinted{255, 255, 255, 255};

// The planes' width for the species' height.
float WidthOf(const KitTreeModel& tree) {
    switch (tree.shape) {
        case TreeShape::Broadleaf:
            return 0.85f * tree.height;
        case TreeShape::Conifer:
            return 0.45f * tree.height;
        case TreeShape::Hedge:
            return 2.8f * tree.height;
        case TreeShape::Wire:
            return 3.2f * tree.height;
        case TreeShape::Grass:
            return 2.0f * tree.height;
    }
    return tree.height;
}

// An upright plane through the axis at `angle` about it, the side view from the ground up.
void AddSidePlane(KitMesh& mesh, float angle, float width, float height) {
    const float x = 0.5f * width * std::cos(angle);
    const float z = 0.5f * width * std::sin(angle);
    mesh.AddQuad({{{{-x, height, -z}, kSideTopLeft},
                   {{x, height, z}, {kSideBottomRight.u, kSideTopLeft.v}},
                   {{x, 0.0f, z}, kSideBottomRight},
                   {{-x, 0.0f, -z}, {kSideTopLeft.u, kSideBottomRight.v}}}},
                 {-std::sin(angle), 0.0f, std::cos(angle)});
}

// A level plane at `y`, the view from above, `across` by `deep`.
void AddTopPlane(KitMesh& mesh, float y, float across, float deep) {
    const float x = 0.5f * across;
    const float z = 0.5f * deep;
    mesh.AddQuad({{{{-x, y, -z}, kAboveTopLeft},
                   {{x, y, -z}, {kAboveBottomRight.u, kAboveTopLeft.v}},
                   {{x, y, z}, kAboveBottomRight},
                   {{-x, y, z}, {kAboveTopLeft.u, kAboveBottomRight.v}}}},
                 {0.0f, 1.0f, 0.0f});
}

} // namespace

engine::Clump* MakeTreeSpeciesLevel(const KitTreeModel& tree, std::int32_t level) {
    const float height = tree.height;
    const float width = WidthOf(tree);
    KitMesh mesh;
    // Two crossed planes far off, up to four near; the wire's fence is one pair whatever the distance.
    const std::int32_t planes = tree.shape == TreeShape::Wire ? 2 : 2 + level / 2;
    for (std::int32_t k = 0; k < planes; ++k) {
        AddSidePlane(mesh, kPi * static_cast<float>(k) / static_cast<float>(planes), width, height);
    }
    switch (tree.shape) {
        case TreeShape::Broadleaf:
            AddTopPlane(mesh, 0.62f * height, 0.95f * width, 0.95f * width);
            if (level >= 3) {
                AddTopPlane(mesh, 0.84f * height, 0.65f * width, 0.65f * width);
                mesh.AddUprightSides({0.0f, 0.0f, 0.0f}, 0.5f * height, 0.035f * height, 0.035f * height, kBarkTopLeft,
                                     kBarkBottomRight);
            }
            break;
        case TreeShape::Conifer:
            // Tiers from above, narrowing up the cone: two far off, three near.
            for (std::int32_t tier = 0; tier < (level >= 3 ? 3 : 2); ++tier) {
                const float up = (level >= 3 ? 0.25f : 0.3f) * static_cast<float>(tier + 1);
                AddTopPlane(mesh, up * height, (1.05f - up) * width, (1.05f - up) * width);
            }
            if (level >= 3) {
                mesh.AddUprightSides({0.0f, 0.0f, 0.0f}, 0.3f * height, 0.02f * height, 0.02f * height, kBarkTopLeft,
                                     kBarkBottomRight);
            }
            break;
        case TreeShape::Hedge:
            // Nearly as deep as it is wide, so that a row of bushes at any headings closes into one mass seen from
            // above.
            AddTopPlane(mesh, 0.8f * height, width, 0.8f * width);
            break;
        case TreeShape::Wire:
        case TreeShape::Grass:
            break;
    }
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    const std::string texture(tree.name);
    return AssembleMeshes(root, {{root, mesh, texture.c_str(), kUntinted}});
}

} // namespace modelkit
