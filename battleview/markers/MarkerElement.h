#pragma once

#include "engine/core/math/Vector.h"
#include "util/Object.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace QN_Util {
class Texture;
}

// One textured ribbon between two points, in the 3D world or on the overlay map. Every element of either kind is in
// one list (newest first), which the element pass walks: the dirty ones rebuild their vertices, the shown ones draw.
// Never streamed.
class MarkerElement : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "MarkerElement"};
    static constexpr std::int32_t kTextureCount = 18;
    // Indices below this make narrow ribbons, the others wide ribbons and icons.
    static constexpr std::int32_t kFirstWideTexture = 11;

    // Takes the table's texture of the index (none outside 0-17) and joins the element list: shown, dirty.
    MarkerElement(std::int32_t segmentCount, std::int32_t textureIndex);
    ~MarkerElement() override = 0;
    MarkerElement(const MarkerElement&) = delete;
    MarkerElement& operator=(const MarkerElement&) = delete;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    // The kind's scale: a narrow ribbon's width, and a wide ribbon's (or an icon's) half-width.
    virtual float GetWidth() const = 0;
    virtual float GetIconHalfSize() const = 0;
    // Clears the dirty flag; each kind then rebuilds its vertices.
    virtual void Rebuild();
    // Nothing without a texture; otherwise one indexed triangle list on the texture.
    virtual void Draw() = 0;
    virtual void SetRenderStates() = 0;
    // Two triangles a segment, from the left side's vertices to the right side's.
    virtual void BuildIndices();

    const engine::Vector3& GetStart() const { return start_; }
    const engine::Vector3& GetEnd() const { return end_; }
    // A value equal to the stored one, bit for bit, leaves the element clean.
    void SetStart(const engine::Vector3& start);
    void SetEnd(const engine::Vector3& end);
    void Hide() { hidden_ = true; }
    void Show() { hidden_ = false; }
    bool IsHidden() const { return hidden_; }
    bool IsDirty() const { return dirty_; }
    bool GetBlend() const { return blend_; }
    // When set, drawing the element sets the destination blend to the inverse source alpha; when clear, it draws on
    // the destination blend in force.
    void SetBlend(bool blend) { blend_ = blend; }
    QN_Util::Texture* GetTexture() const { return texture_.Get(); }
    std::int32_t GetTextureIndex() const { return textureIndex_; }
    std::int32_t GetSegmentCount() const { return segmentCount_; }
    std::int32_t GetVertexCount() const { return vertexCount_; }
    std::int32_t GetIndexCount() const { return indexCount_; }

    // The element pass: every dirty element rebuilds; then, between the saved and restored device states, every
    // shown element sets its states and draws, newest first.
    static void RebuildDirty();
    static void DrawAll();
    static void SaveRenderStates();
    static void RestoreRenderStates();
    // Fill and empty the marker texture table.
    static void LoadTextures();
    static void ReleaseTextures();
    // The table's texture of the index; null outside 0-17 or where the load failed.
    static QN_Util::Texture* TableTexture(std::int32_t textureIndex);

protected:
    // The kind's index array, which BuildIndices fills.
    virtual std::uint16_t* Indices() = 0;
    // Half the width of the ribbon for this kind and texture index.
    float HalfWidth() const;
    // One indexed triangle list of the element's counts on its texture; nothing without a texture, its surface or a
    // device.
    void DrawTriangles(std::uint32_t vertexFormat, const void* vertices, const std::uint16_t* indices) const;

private:
    engine::Vector3 start_{0.0f, 0.0f, 0.0f};
    engine::Vector3 end_{0.0f, 0.0f, 0.0f};
    std::int32_t segmentCount_;
    std::int32_t vertexCount_;
    std::int32_t indexCount_;
    std::int32_t textureIndex_;
    QN_Util::RefPtr<QN_Util::Texture> texture_;
    bool blend_ = false;
    bool hidden_ = false;
    bool dirty_ = true;
    MarkerElement* previous_ = nullptr;
    MarkerElement* next_ = nullptr;

    static MarkerElement* newest_;
};
