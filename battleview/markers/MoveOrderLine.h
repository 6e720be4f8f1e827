#pragma once

#include "battleview/markers/Marker.h"

// A move leg: one ribbon from the group to the target, coloured by the move's pace (types 0-3).
class MoveOrderLine : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "MoveOrderLine"};

    explicit MoveOrderLine(std::int32_t markerType);
    ~MoveOrderLine() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;
};
