#pragma once

#include "battleview/markers/Marker.h"

// One side of the drag-selection rectangle: a yellow ribbon.
class SelectionBorder : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "SelectionBorder"};

    explicit SelectionBorder(std::int32_t markerType);
    ~SelectionBorder() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;
};
