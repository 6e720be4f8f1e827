/*
 * Keeps a fixed pool of line slots and turns the ones in use into a vertex list for the device.
 * Adding, removing, moving and recolouring only edit slots and set the dirty flag; Update later
 * rebuilds the vertices from the slots, and Render draws that list without looking at the slots. A
 * slot number is the caller's handle and stays good until its line is removed.
 */
#include "world/lines/LineOverlay.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Neighbours.h"
#include "world/EnvironmentSystem.h"
#include "world/collide/RowMatrix.h"

namespace {

constexpr std::int32_t kUpdatePriority = 2;
constexpr std::int32_t kRenderPriority = 100;

// Truncates, so 0.5 gives 127 and 1.0 gives 255. Nothing clamps here: the caller keeps the value
// within 0..1.
std::int32_t Channel(float value) {
    return static_cast<std::int32_t>(value * 255.0f);
}

// Turns r, g, b, a order into the vertex's ARGB word: {255, 128, 0, 255} becomes 0xFFFF8000.
// Channels must be 0 to 255, as a larger one would spill into its neighbour's bits.
std::uint32_t Pack(const std::array<std::int32_t, 4>& c) {
    return static_cast<std::uint32_t>(c[3]) << 24 | static_cast<std::uint32_t>(c[0]) << 16 |
           static_cast<std::uint32_t>(c[1]) << 8 | static_cast<std::uint32_t>(c[2]);
}

} // namespace

LineOverlay::LineOverlay(std::int32_t capacity, std::string_view name)
    : Updateable(kUpdatePriority, name), Renderable(kRenderPriority, name), lines_(static_cast<std::size_t>(capacity)) {
}

OverlayLine* LineOverlay::Slot(std::int32_t slot) {
    return slot >= 0 && slot < Capacity() ? &lines_[static_cast<std::size_t>(slot)] : nullptr;
}

const OverlayLine* LineOverlay::Line(std::int32_t slot) const {
    return slot >= 0 && slot < Capacity() ? &lines_[static_cast<std::size_t>(slot)] : nullptr;
}

// Leaves the lowest free slot in nextFree_, or -1 when full; the count test spares a full overlay
// the scan.
void LineOverlay::FindNextFree() {
    nextFree_ = -1;
    if (count_ >= Capacity()) {
        return;
    }
    for (std::int32_t slot = 0; slot < Capacity(); ++slot) {
        if (!lines_[static_cast<std::size_t>(slot)].inUse) {
            nextFree_ = slot;
            return;
        }
    }
}

std::int32_t LineOverlay::AddLine(const engine::Vector3& from, const engine::Vector3& to) {
    OverlayLine* line = count_ > Capacity() - 1 ? nullptr : Slot(nextFree_);
    if (line == nullptr) {
        return -1;
    }
    const std::int32_t slot = nextFree_;
    line->from = from;
    line->to = to;
    line->inUse = true;
    line->visible = true;
    ++count_;
    // Must follow the marking and counting above, or the scan would offer the slot just taken.
    FindNextFree();
    dirty_ = true;
    return slot;
}

std::int32_t LineOverlay::AddLine() {
    const engine::Vector3 origin{0.0f, 0.0f, 0.0f};
    return AddLine(origin, origin);
}

bool LineOverlay::RemoveLine(std::int32_t slot) {
    OverlayLine* line = Slot(slot);
    // A second removal of the same slot stops here; otherwise count_ would drop twice for one
    // line.
    if (line == nullptr || !line->inUse) {
        return false;
    }
    line->inUse = false;
    // The freed slot is taken next even when a lower one is free: with 0 to 4 in use, removing 1
    // and then 3 sends the next line to 3, and the scan after it finds 1.
    nextFree_ = slot;
    --count_;
    dirty_ = true;
    return true;
}

void LineOverlay::SetColour(std::int32_t slot, float r, float g, float b, float a) {
    SetFromColour(slot, r, g, b, a);
    SetToColour(slot, r, g, b, a);
}

void LineOverlay::SetFromColour(std::int32_t slot, float r, float g, float b, float a) {
    // A free slot takes a colour too, and the next line added there shows it, since AddLine sets
    // only the end points.
    if (OverlayLine* line = Slot(slot)) {
        line->fromColour = {Channel(r), Channel(g), Channel(b), Channel(a)};
        dirty_ = true;
    }
}

void LineOverlay::SetToColour(std::int32_t slot, float r, float g, float b, float a) {
    if (OverlayLine* line = Slot(slot)) {
        line->toColour = {Channel(r), Channel(g), Channel(b), Channel(a)};
        dirty_ = true;
    }
}

void LineOverlay::SetLine(std::int32_t slot, const engine::Vector3& from, const engine::Vector3& to) {
    if (OverlayLine* line = Slot(slot)) {
        line->from = from;
        line->to = to;
        dirty_ = true;
    }
}

bool LineOverlay::GetLine(std::int32_t slot, engine::Vector3& from, engine::Vector3& to) const {
    const OverlayLine* line = Line(slot);
    if (line == nullptr) {
        return false;
    }
    from = line->from;
    to = line->to;
    return true;
}

void LineOverlay::SetVisible(std::int32_t slot, bool visible) {
    if (OverlayLine* line = Slot(slot)) {
        // Needs no rebuild, because Rebuild chooses lines by inUse alone.
        line->visible = visible;
    }
}

void LineOverlay::Update(float /*stepSeconds*/) {
    if (dirty_ && !shell::Net().Stalled() && !shell::Net().Paused()) {
        Rebuild();
    }
}

void LineOverlay::Rebuild() {
    vertices_.clear();
    for (const OverlayLine& line : lines_) {
        if (line.inUse) {
            vertices_.push_back({line.from.x, line.from.y, line.from.z, Pack(line.fromColour)});
            vertices_.push_back({line.to.x, line.to.y, line.to.z, Pack(line.toColour)});
        }
    }
    dirty_ = false;
}

void LineOverlay::Render() {
    namespace d3d = platform::d3d;
    d3d::Device* device = EnvironmentDevice();
    // The list as last rebuilt: lines added since then have no vertices yet.
    if (device == nullptr || vertices_.empty()) {
        return;
    }
    // The end points are already in world space, so a matrix left by another drawing must not move
    // them.
    RowMatrix identity;
    MakeIdentityMatrix(identity);
    device->SetTransform(d3d::TransformState::World, identity);
    device->SetRenderState(d3d::RenderState::Lighting, 0);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    // The lines carry no texture coordinates: a texture left bound by an earlier drawing would tint them.
    device->SetTexture(0, nullptr);
    device->DrawPrimitive(d3d::PrimitiveType::LineList, kVertexFormat, vertices_.data(),
                          static_cast<std::uint32_t>(vertices_.size()), 0);
    // These are switched on, not put back to what they were before the drawing. The identity world
    // matrix and the empty texture stage stay set.
    device->SetRenderState(d3d::RenderState::Lighting, 1);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 1);
}
