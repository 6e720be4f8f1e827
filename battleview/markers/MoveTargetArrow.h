#pragma once

#include "battleview/markers/Marker.h"

// A move target: a square arrow icon centred on the target, pointing along the move (types 11-13).
class MoveTargetArrow : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "MoveTargetArrow"};

    explicit MoveTargetArrow(std::int32_t markerType);
    ~MoveTargetArrow() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;
};
