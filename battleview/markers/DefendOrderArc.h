#pragma once

#include "battleview/markers/Marker.h"

// A defend, ambush or hide order: eight chords of an arc of 60 degrees around the group, centred on the heading to
// the end point, at the end point's distance in the x/z plane (types 5-7).
class DefendOrderArc : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "DefendOrderArc"};
    static constexpr std::int32_t kChords = 8;
    // Each chord spans a quarter of the half arc's 30 degrees.
    static constexpr float kChordAngle = 0.25f * 0.5235988f;

    explicit DefendOrderArc(std::int32_t markerType);
    ~DefendOrderArc() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Rebuild() override;
};
