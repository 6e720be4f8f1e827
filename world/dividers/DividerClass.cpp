/*
 * Turns a path, two sizes and a texture name into a band that can be drawn and hit. Read and
 * CopyFrom hand the points to BuildFromPath, which measures the curve, cuts it into segments, lays
 * eight vertices for each and has their index lists joined into one buffer for Render. Segments
 * look their vertices up in the divider, so both are built and freed together. A digest is taken
 * again whenever the geometry is built or freed or a segment breaks.
 */
#include "world/dividers/DividerClass.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/TextureStageState.h"
#include "shell/base/RenderStateBracket.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/WorldDebug.h"
#include "world/dividers/DividerPath.h"
#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int32_t kLengthSamples = 1000;
constexpr float kFirstT = 0.0001f;
constexpr float kLastT = 0.9999f;
constexpr std::int32_t kTextureFlags = QN_Util::TextureFlagMipmaps;
constexpr std::int32_t kVerticesPerSegment = 8;
// Texture v across the band: base, top, far top, far base.
constexpr float kAcross[4] = {0.0f, 0.45f, 0.55f, 1.0f};

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The ground under (x, z), taken at the nearest point of the field for points beyond it: a wall running off the
// map keeps the height of the edge instead of following the edge cell's slope out into the air or underground.
float GroundHeight(const HeightField& ground, float x, float z) {
    // Five columns end at 4 spacings. The max keeps the clamp's upper bound from falling below 0
    // on an empty field.
    const float farX = HeightField::kSpacing * static_cast<float>(std::max(ground.Columns() - 1, 0));
    const float farZ = HeightField::kSpacing * static_cast<float>(std::max(ground.Rows() - 1, 0));
    float height = 0.0f;
    ground.GetHeight(std::clamp(x, 0.0f, farX), std::clamp(z, 0.0f, farZ), height);
    return height;
}

} // namespace

DividerClass* DividerClass::first_ = nullptr;

DividerClass::DividerClass()
    : Renderable(kRenderPriority, "Divider"), Updateable(kUpdatePriority, "Divider"), next_(first_) {
    first_ = this;
}

DividerClass::~DividerClass() {
    // Walks the links themselves, so taking out the head needs no case of its own.
    for (DividerClass** link = &first_; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
    FreeGeometry();
}

// Keeps the path, sizes and texture. Pointers to the old segments are dead after this.
void DividerClass::FreeGeometry() {
    segments_.clear();
    vertices_.clear();
    positions_.clear();
    indices_.clear();
    TakeDigest();
}

bool DividerClass::Read(WorldStream& stream, std::int32_t /*payloadEnd*/) {
    // The points are read by their count: files of the old writer hold a size that fits one point only.
    char name[kTextureNameSize] = {};
    auto points = std::make_unique<PointList>();
    // This order is the chunk's layout and must match Write. When a later read fails, style and
    // the sizes may already be overwritten, but not the path or geometry.
    if (!ReadInt32(stream, style) || !ReadFloat(stream, width_) || !ReadFloat(stream, height_) ||
        !stream.Read(name, kTextureNameSize) || !points->Read(stream)) {
        WorldDebug("DividerClass::Read() - Bad divider chunk.\n");
        return false;
    }
    name[kTextureNameSize - 1] = '\0';
    // A band that cannot be built is not a read failure: the divider stays in the list with its
    // path and no segments.
    BuildFromPath(*points, width_, height_, name);
    return true;
}

std::int32_t DividerClass::FileSize() const {
    // Three points give 272 + 180 + 4 = 456; the last 4 count the end marker, which Write does not
    // put out.
    return kFixedFileBytes + PointList::kFileBytesPerPoint * path_->count + 4;
}

void DividerClass::Write(WorldStream& stream) const {
    WriteInt32(stream, FileSize());
    WriteInt32(stream, style);
    WriteFloat(stream, width_);
    WriteFloat(stream, height_);
    char name[kTextureNameSize] = {};
    std::strncpy(name, textureName_.c_str(), kTextureNameSize - 1);
    stream.Write(name, 1, kTextureNameSize);
    path_->Write(stream);
}

std::int32_t DividerClass::CopyFrom(const DividerClass& other) {
    style = other.style;
    const PointList points = *other.path_;
    return BuildFromPath(points, other.width_, other.height_, other.textureName_.c_str());
}

std::int32_t DividerClass::BuildFromPath(const PointList& points, float width, float height, const char* textureName) {
    *path_ = points;
    width_ = width;
    height_ = height;
    textureName_ = textureName != nullptr ? textureName : "";
    FreeGeometry();

    const float segmentLength = 2.0f * height + width;
    if (points.count < 2 || points.count > PointList::kMaxPoints) {
        WorldDebug("DividerClass::BuildFromPath() - %d points: a divider takes 2 to %d.\n", points.count,
                   PointList::kMaxPoints);
        return 0;
    }
    if (!(segmentLength > 0.0f) || !std::isfinite(segmentLength)) {
        WorldDebug("DividerClass::BuildFromPath() - Width %f and height %f give no segment length.\n",
                   static_cast<double>(width), static_cast<double>(height));
        return 0;
    }
    std::vector<engine::Vector3> positions;
    for (std::int32_t i = 0; i < points.count; ++i) {
        positions.push_back(points.points[static_cast<std::size_t>(i)].position);
    }
    const DividerPath curve(positions);
    if (!curve.Valid()) {
        WorldDebug("DividerClass::BuildFromPath() - No curve through the points.\n");
        return 0;
    }

    float length = 0.0f;
    engine::Vector3 previous = curve.PositionAt(0.0f);
    for (std::int32_t i = 1; i <= kLengthSamples; ++i) {
        const engine::Vector3 next = curve.PositionAt(static_cast<float>(i) / static_cast<float>(kLengthSamples));
        length += Distance(previous, next);
        previous = next;
    }
    // Rounds to the nearest count. Height 2 and width 1 give a segment length of 5; a path 23 long
    // gives 4.6 + 0.5 = 5.1, so 5 segments.
    const float counted = length / segmentLength + 0.5f;
    // Tested as a float, so the cast cannot overflow; the negation refuses NaN too. With 8191
    // segments the last vertex is 65527.
    if (!(counted < static_cast<float>(kMaxSegments + 1))) {
        WorldDebug("DividerClass::BuildFromPath() - Length %f needs more than %d segments.\n",
                   static_cast<double>(length), kMaxSegments);
        return 0;
    }
    const auto n = static_cast<std::int32_t>(counted);
    if (n == 0) {
        return 0;
    }
    texture_ = QN_Util::Texture::Load(QN_Util::String(textureName_.c_str()), kTextureFlags, QN_Util::String());

    // The ends of the segments: each the first step at least a segment's length (in a straight line) from the last.
    std::vector<float> t(static_cast<std::size_t>(n) + 1, kFirstT);
    std::vector<float> u(static_cast<std::size_t>(n) + 1, 0.0f);
    // Adjusted so that n pieces make up the measured length: 23 / 5 = 4.6. With n = 5 the step is
    // 1/6000, far finer than a piece.
    const float piece = length / static_cast<float>(n);
    const float step = 1.0f / (static_cast<float>(n + 1) * 1000.0f);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
        const engine::Vector3 from = curve.PositionAt(t[i - 1]);
        float at = t[i - 1];
        // Stands when the curve ends before a full piece: u is then the share left, so 2.3 of 4.6
        // gives 0.5 and the texture is cut, not squeezed.
        t[i] = 1.0f;
        u[i] = Distance(from, curve.PositionAt(1.0f)) / piece;
        for (; at < 1.0f; at += step) {
            if (Distance(from, curve.PositionAt(at)) >= piece) {
                t[i] = at;
                u[i] = 1.0f;
                break;
            }
        }
    }
    // The last segment takes what remains, wherever the search stopped.
    t[static_cast<std::size_t>(n)] = kLastT;

    const HeightField* ground = LandHeightField();
    vertices_.reserve(static_cast<std::size_t>(n) * kVerticesPerSegment);
    // Neighbours share a cross-section but not its vertices, because u ends one segment there and
    // starts the next at 0. Five segments make 40 vertices.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        for (const std::size_t end : {i, i + 1}) {
            engine::Vector3 s{};
            engine::Vector3 tangent{};
            curve.At(t[end], s, tangent);
            // A vertical direction has no sideways to lay the width along. Vertices made so far
            // are dropped.
            if ((tangent.x == 0.0f && tangent.z == 0.0f) || !std::isfinite(tangent.x) || !std::isfinite(tangent.z)) {
                WorldDebug("DividerClass::BuildFromPath() - The path has no direction at %f.\n",
                           static_cast<double>(t[end]));
                FreeGeometry();
                return 0;
            }
            if (ground != nullptr) {
                s.y = GroundHeight(*ground, s.x, s.z);
            }
            const float along = end == i ? 0.0f : u[end];
            // The tangent turned a quarter in the ground plane: (1, 0, 0) with width 2 gives (0,
            // 0, 2). The path is thus one edge of the band, not its middle.
            const engine::Vector3 g{-tangent.z * width, 0.0f, tangent.x * width};
            const engine::Vector3 corners[4] = {
                s, {s.x, s.y + height, s.z}, {s.x + g.x, s.y + height, s.z + g.z}, {s.x + g.x, s.y, s.z + g.z}};
            const engine::Vector3 normals[4] = {{-g.x, -g.y, -g.z}, {0.0f, height, 0.0f}, {0.0f, height, 0.0f}, g};
            for (std::size_t k = 0; k < 4; ++k) {
                vertices_.push_back({corners[k].x, corners[k].y, corners[k].z, normals[k].x, normals[k].y, normals[k].z,
                                     along, kAcross[k]});
            }
        }
    }
    for (const Vertex& v : vertices_) {
        positions_.push_back({v.x, v.y, v.z});
    }
    for (std::int32_t i = 0; i < n; ++i) {
        segments_.push_back(std::make_unique<DividerSegment>());
        segments_.back()->SetUp(this, i);
    }
    RebuildIndexBuffer();
    // The caps use only corners the faces already touch, so the bounds need no update when a break
    // changes them later.
    for (const auto& segment : segments_) {
        segment->UpdateBounds();
    }
    return n;
}

// Sets each whole segment's caps, then joins the lists. With segment 2 of 0 to 4 broken, 1 gets an
// end cap and 3 a start cap: 4 x 24 = 96 indices.
void DividerClass::RebuildIndexBuffer() {
    indices_.clear();
    const auto count = static_cast<std::int32_t>(segments_.size());
    for (std::int32_t i = 0; i < count; ++i) {
        DividerSegment& segment = Segment(i);
        if (segment.broken) {
            continue;
        }
        const bool afterBroken = i > 0 && Segment(i - 1).broken;
        const bool beforeBroken = i + 1 < count && Segment(i + 1).broken;
        if (i == 0) {
            segment.SetCaps(true, false);
        } else if (i == count - 1) {
            segment.SetCaps(false, true);
        } else {
            segment.SetCaps(afterBroken, !afterBroken && beforeBroken);
        }
        indices_.insert(indices_.end(), segment.indices.begin(), segment.indices.begin() + segment.indexCount);
    }
    TakeDigest();
}

// Hashes the floats' bits, so the slightest difference counts. The result is stored, so a broken
// flag must be changed through SetBroken to show up in it.
void DividerClass::TakeDigest() {
    QN_Util::BytewiseHasher digest;
    digest.AddUInt32(static_cast<std::uint32_t>(segments_.size()));
    for (const auto& segment : segments_) {
        digest.AddByte(segment->broken ? 1 : 0);
    }
    for (const engine::Vector3& p : positions_) {
        digest.AddUInt32(std::bit_cast<std::uint32_t>(p.x));
        digest.AddUInt32(std::bit_cast<std::uint32_t>(p.y));
        digest.AddUInt32(std::bit_cast<std::uint32_t>(p.z));
    }
    digest_ = digest.Value();
}

void DividerClass::AddAllToStateHash(QN_Util::StateHasher& hasher) {
    std::int32_t count = 0;
    for (const DividerClass* divider = first_; divider != nullptr; divider = divider->next_) {
        hasher.AddInt64(static_cast<std::int64_t>(divider->digest_));
        ++count;
    }
    hasher.AddInt32(count);
}

void DividerClass::Render() {
    namespace d3d = platform::d3d;
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr || indices_.empty()) {
        return;
    }
    device->SetTexture(0, texture_ ? texture_->GetSurface() : nullptr);
    shell::SetWhiteMaterial();
    shell::ApplyStoredWorldTransform();
    std::uint32_t mipFilter = 0;
    device->GetTextureStageState(0, d3d::TextureStageState::MipFilter, mipFilter);
    device->SetTextureStageState(0, d3d::TextureStageState::MipFilter, d3d::MipFilter::Linear);
    // Vertices of broken segments are passed along, but no index names them. kVertexFormat must
    // agree with the layout of Vertex.
    device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, kVertexFormat, vertices_.data(),
                                 static_cast<std::uint32_t>(vertices_.size()), indices_.data(),
                                 static_cast<std::uint32_t>(indices_.size()), 0);
    device->SetTextureStageState(0, d3d::TextureStageState::MipFilter, mipFilter);
}

void FreeAllDividers() {
    // The destructor unlinks the divider, which moves First on and ends the loop.
    while (DividerClass* divider = DividerClass::First()) {
        delete divider;
    }
}
