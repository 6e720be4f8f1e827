#pragma once

#include "battleview/markers/Marker.h"

// A fire or smoke target: a square icon on the target, aligned with the z axis (types 14-16).
class FireTargetReticle : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "FireTargetReticle"};

    explicit FireTargetReticle(std::int32_t markerType);
    ~FireTargetReticle() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;
};
