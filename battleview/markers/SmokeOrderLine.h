#pragma once

#include "battleview/markers/Marker.h"

// A smoke order: grey as far as the selected soldier's group reaches, black beyond.
class SmokeOrderLine : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "SmokeOrderLine"};

    explicit SmokeOrderLine(std::int32_t markerType);
    ~SmokeOrderLine() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;

    // Where the grey part ends. It starts at the start point and stays where it was while nobody is selected.
    const engine::Vector3& GetReachPoint() const { return reach_; }

private:
    // True when the group falls short of the end point: the reach point is then set before the end.
    bool PlaceReachPoint();

    engine::Vector3 reach_{0.0f, 0.0f, 0.0f};
    bool reachPlaced_ = false;
};
