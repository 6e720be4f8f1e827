#pragma once

#include "battleview/markers/MarkerElement.h"

#include <array>
#include <cstdint>

struct RibbonGround;

// A ribbon of eight segments laid on the ground of the 3D world, in world coordinates.
class WorldMarkerElement : public MarkerElement {
public:
    static constexpr QN_Util::ClassInfo classInfo{&MarkerElement::classInfo, "WorldMarkerElement"};
    static constexpr std::int32_t kSegments = 8;
    static constexpr std::uint32_t kVertexFormat = 0x112; // position, normal, one texture coordinate pair

    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };

    explicit WorldMarkerElement(std::int32_t textureIndex);
    ~WorldMarkerElement() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    float GetWidth() const override { return 1.25f; }
    float GetIconHalfSize() const override { return 2.5f; }
    // Lays the ribbon on the loaded land; without one the vertices stay as they were.
    void Rebuild() override;
    void Draw() override;
    void SetRenderStates() override;

    // Steps along the ribbon, each cross-section at the ground's height under its centre.
    void BuildGeometry(const RibbonGround& ground);
    const std::array<Vertex, 2 * kSegments + 2>& Vertices() const { return vertices_; }
    const std::array<std::uint16_t, 6 * kSegments>& IndexArray() const { return indices_; }

protected:
    std::uint16_t* Indices() override { return indices_.data(); }

private:
    std::array<std::uint16_t, 6 * kSegments> indices_{};
    std::array<Vertex, 2 * kSegments + 2> vertices_{};
};

static_assert(sizeof(WorldMarkerElement::Vertex) == 32);
