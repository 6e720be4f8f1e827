#pragma once

#include "battleview/markers/Marker.h"
#include "engine/core/math/Vector.h"
#include "util/RefPtr.h"

#include <array>

// The rectangle the player drags on the battlefield to select groups: axis-aligned in world x and z between two
// ground corners, drawn as four ground-hugging border markers. The input routing moves its corners and shows, rebuilds
// and hides it through the battlefield picking; on release the battle selects the groups inside.
class SelectionBoxClass {
public:
    static constexpr std::int32_t kBorderMarkerType = 10;
    static constexpr std::size_t kBorders = 4;

    SelectionBoxClass() = default;
    ~SelectionBoxClass();
    SelectionBoxClass(const SelectionBoxClass&) = delete;
    SelectionBoxClass& operator=(const SelectionBoxClass&) = delete;

    // Each marks the box for a rebuild only when the point differs from the stored one.
    void SetStartCorner(const engine::Vector3& point);
    void SetEndCorner(const engine::Vector3& point);
    static const engine::Vector3& GetStartCornerOf(const SelectionBoxClass& box) { return box.start_; }
    static const engine::Vector3& GetEndCornerOf(const SelectionBoxClass& box) { return box.end_; }

    bool IsHidden() const { return hidden_; }
    bool IsDirty() const { return dirty_; }
    void Show();
    // The borders go back to the marker factory; the box owns no marker while hidden.
    void Hide();
    // Rebuilds the borders when shown and moved: they run along the rectangle's sides at the ground's height.
    void Update(float step);

    // The border in slot 0-3; null while it is not made.
    Marker* GetBorder(std::size_t slot) const { return slot < kBorders ? borders_[slot].Get() : nullptr; }

private:
    void MoveCorner(engine::Vector3& corner, const engine::Vector3& point);
    void PlaceBorder(std::size_t slot, const engine::Vector3& start, const engine::Vector3& end);

    bool hidden_ = true;
    bool dirty_ = true;
    engine::Vector3 start_{0.0f, 0.0f, 0.0f};
    engine::Vector3 end_{0.0f, 0.0f, 0.0f};
    std::array<QN_Util::RefPtr<Marker>, kBorders> borders_;
};

// The drag box of this program.
inline SelectionBoxClass selectionBox;
