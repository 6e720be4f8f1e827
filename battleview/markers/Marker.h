#pragma once

#include "engine/core/math/Vector.h"
#include "util/Object.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <vector>

class MarkerElement;

// One order or selection marker between a start and an end point: a list of textured ribbons (marker elements)
// that its kind places. A marker draws nothing itself; its owner sets the points and calls Rebuild, which only moves
// the elements, and the element pass of the frame rebuilds and draws them. Never streamed.
class Marker : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "Marker"};

    explicit Marker(std::int32_t markerType);
    // Every kind has its own; the base hands its elements back.
    ~Marker() override = 0;
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    // Clears the dirty flag; each kind then places its elements (and may show or hide single ones).
    virtual void Rebuild();
    // Draws the shown elements in list order; nothing in the game draws through here, the element pass does.
    virtual void DrawElements();
    // The first element's render states, when there is one.
    virtual void SetRenderStates();

    const engine::Vector3& GetStart() const { return start_; }
    const engine::Vector3& GetEnd() const { return end_; }
    // A value equal to the stored one, bit for bit, leaves the marker clean.
    void SetStart(const engine::Vector3& start);
    void SetEnd(const engine::Vector3& end);
    bool IsHidden() const { return hidden_; }
    bool IsDirty() const { return dirty_; }
    // Switch every element, then the marker's own flag; both do nothing when the flag already says so.
    void Hide();
    void Show();
    // Hands every element back to the element controller and empties the list.
    void ClearElements();

    std::int32_t GetMarkerType() const { return markerType_; }
    std::int32_t GetElementCount() const { return static_cast<std::int32_t>(elements_.size()); }
    // Null for an index outside the list or an entry for which no element was made.
    MarkerElement* GetElement(std::int32_t index) const;

protected:
    // Appends an element of the texture index made by the element controller; a refused one stays a null entry.
    void AddElement(std::int32_t textureIndex);

    std::vector<QN_Util::RefPtr<MarkerElement>> elements_;

private:
    engine::Vector3 start_{0.0f, 0.0f, 0.0f};
    engine::Vector3 end_{0.0f, 0.0f, 0.0f};
    std::int32_t markerType_;
    bool hidden_ = false;
    bool dirty_ = true;
};
