#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/dividers/DividerSegment.h"
#include "world/dividers/PointList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WorldStream;

namespace QN_Util {
class StateHasher;
}

// A wall, fence or hedge of the battle map: a textured band `width` across and `height` tall laid along a path of
// points on the ground, cut into segments of about 2 x height + width that line queries hit. Every divider is in
// one list, newest first, until it is deleted.
class DividerClass : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::int32_t kRenderPriority = -800;
    static constexpr std::int32_t kUpdatePriority = -95;
    static constexpr std::int32_t kTextureNameSize = 256;
    // The payload before the points: style, width, height, texture name and the point count; then the end marker.
    static constexpr std::int32_t kFixedFileBytes = 272;
    // 16-bit indices reach 8 vertices a segment this far.
    static constexpr std::int32_t kMaxSegments = 8191;
    // Position, normal, one coordinate pair.
    static constexpr std::uint32_t kVertexFormat = 0x112;

    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };

    DividerClass();
    ~DividerClass() override;
    DividerClass(const DividerClass&) = delete;
    DividerClass& operator=(const DividerClass&) = delete;

    // The chunk's payload up to `payloadEnd`, then the band built from it. False for a payload that cannot be
    // right (the divider then stays empty).
    bool Read(WorldStream& stream, std::int32_t payloadEnd);
    // The chunk's size field (the true one: the payload and its end marker) and the payload.
    void Write(WorldStream& stream) const;
    std::int32_t FileSize() const;
    // The segment count. No band (0, with a line in the debug output) for fewer than 2 or more than 256 points, a
    // zero segment length, a path whose tangent vanishes or more segments than 16-bit indices reach.
    std::int32_t BuildFromPath(const PointList& points, float width, float height, const char* textureName);
    // Built again from another divider's path and look. Nothing in play does this.
    std::int32_t CopyFrom(const DividerClass& other);

    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }
    void Update(float /*stepSeconds*/) override {}

    // The index buffer again from the segments that are not broken, with the caps around the gaps.
    void RebuildIndexBuffer();

    std::int32_t SegmentCount() const { return static_cast<std::int32_t>(segments_.size()); }
    DividerSegment& Segment(std::int32_t index) { return *segments_[static_cast<std::size_t>(index)]; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<engine::Vector3>& Positions() const { return positions_; }
    const std::vector<std::uint16_t>& Indices() const { return indices_; }
    const PointList& Path() const { return *path_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    const char* TextureName() const { return textureName_.c_str(); }
    QN_Util::Texture* Texture() const { return texture_.Get(); }
    DividerClass* Next() const { return next_; }
    static DividerClass* First() { return first_; }

    // The segments' geometry and broken flags, as taken when the band was built or a segment broke.
    std::uint64_t Digest() const { return digest_; }
    // Every divider's digest, newest first, and the count.
    static void AddAllToStateHash(QN_Util::StateHasher& hasher);

    std::int32_t style = 0;

private:
    void FreeGeometry();
    void TakeDigest();

    std::unique_ptr<PointList> path_ = std::make_unique<PointList>();
    float height_ = 0.0f;
    float width_ = 0.0f;
    std::string textureName_;
    QN_Util::RefPtr<QN_Util::Texture> texture_;
    DividerClass* next_ = nullptr;
    std::vector<std::unique_ptr<DividerSegment>> segments_;
    std::vector<Vertex> vertices_;
    std::vector<engine::Vector3> positions_;
    std::vector<std::uint16_t> indices_;
    std::uint64_t digest_ = 0;

    static DividerClass* first_;
};

// Deletes every divider, newest first.
void FreeAllDividers();
