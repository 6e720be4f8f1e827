#pragma once

#include "battleview/markers/Marker.h"

#include <array>

// A fire order: five bands from the firer to the target, coloured by what stands in the way and by the selected
// soldier's reach. Green up to where the obstruction reaches 200, light green to 500, yellow to 750, orange to where
// the line is stopped or the weapon's reach ends, black from there to the target.
class FireOrderLine : public Marker {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Marker::classInfo, "FireOrderLine"};
    static constexpr std::int32_t kBands = 5;
    // A map cell in world units: the walk measures in cells.
    static constexpr float kCellSize = 2.5f;

    explicit FireOrderLine(std::int32_t markerType);
    ~FireOrderLine() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // Hides every band, then shows the bands ComputeBands counts, each from the previous band's end.
    void Rebuild() override;

    // The band end points from the selection and the battle of this moment; the number of bands to show (0 when
    // nobody is selected).
    std::int32_t ComputeBands();
    const std::array<engine::Vector3, kBands>& GetBandEnds() const { return ends_; }

private:
    std::array<engine::Vector3, kBands> ends_{};
};
