#pragma once

#include "battleview/markers/Marker.h"

// The support-fire target: a square icon on the target, aligned with the z axis.
class SupportOrderReticle : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "SupportOrderReticle"};

    explicit SupportOrderReticle(std::int32_t markerType);
    ~SupportOrderReticle() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;
};
