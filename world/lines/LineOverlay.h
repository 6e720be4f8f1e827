#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// One slot of a line overlay. Colours are 0-255 per channel.
struct OverlayLine {
    bool inUse = false;
    // Kept per line; the drawing does not look at it.
    bool visible = true;
    engine::Vector3 from{0.0f, 0.0f, 0.0f};
    engine::Vector3 to{0.0f, 0.0f, 0.0f};
    std::array<std::int32_t, 4> fromColour{255, 255, 255, 255};
    std::array<std::int32_t, 4> toColour{255, 255, 255, 255};
};

// Straight coloured lines in world space drawn over everything, unlit and without depth testing. Changes mark the
// overlay dirty; the next update that is neither stalled nor paused rebuilds the vertex list, and drawing shows
// what that rebuild made, so lines changed during a pause appear only after it.
class LineOverlay : public shell::Updateable, public shell::Renderable {
public:
    // Position and a diffuse ARGB colour.
    static constexpr std::uint32_t kVertexFormat = 0x42;
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
    };

    // The slot, or -1 when every slot is in use. The line keeps the colours its slot had last.
    std::int32_t AddLine(const engine::Vector3& from, const engine::Vector3& to);
    std::int32_t AddLine();
    bool RemoveLine(std::int32_t slot);
    // Channels 0..1, each stored as value x 255 truncated; a slot outside the overlay changes nothing.
    void SetColour(std::int32_t slot, float r, float g, float b, float a);
    void SetFromColour(std::int32_t slot, float r, float g, float b, float a);
    void SetToColour(std::int32_t slot, float r, float g, float b, float a);
    void SetLine(std::int32_t slot, const engine::Vector3& from, const engine::Vector3& to);
    // False, leaving the outputs, for a slot outside the overlay.
    bool GetLine(std::int32_t slot, engine::Vector3& from, engine::Vector3& to) const;
    void SetVisible(std::int32_t slot, bool visible);

    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    std::int32_t Capacity() const { return static_cast<std::int32_t>(lines_.size()); }
    std::int32_t Count() const { return count_; }
    std::int32_t NextFreeSlot() const { return nextFree_; }
    bool Dirty() const { return dirty_; }
    // A slot outside the overlay gives null.
    const OverlayLine* Line(std::int32_t slot) const;
    // The vertex list of the last rebuild: two vertices per line in use then.
    const std::vector<Vertex>& Vertices() const { return vertices_; }

protected:
    LineOverlay(std::int32_t capacity, std::string_view name);

private:
    OverlayLine* Slot(std::int32_t slot);
    void FindNextFree();
    void Rebuild();

    std::vector<OverlayLine> lines_;
    std::vector<Vertex> vertices_;
    std::int32_t count_ = 0;
    std::int32_t nextFree_ = 0;
    bool dirty_ = true;
};

// The computer opponent's overlay.
class LineClass : public LineOverlay {
public:
    static constexpr std::int32_t kCapacity = 10000;
    LineClass() : LineOverlay(kCapacity, "LineClass") {}
};

// The path search's overlay.
class PLineClass : public LineOverlay {
public:
    static constexpr std::int32_t kCapacity = 5000;
    PLineClass() : LineOverlay(kCapacity, "PLineClass") {}
};
