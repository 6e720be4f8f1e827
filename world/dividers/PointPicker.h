#pragma once

#include "world/dividers/PointList.h"

#include <string_view>

// The developer's tool for laying out a divider's path: ground points picked along the camera's pixel ray, joined
// by white lines of the line overlay, with the vectors a divider's file holds, kept in a text file. Nothing in play
// uses it.
class PointPicker {
public:
    ~PointPicker() { Clear(); }

    // The ground point where the ray from `from` to `to` first meets the terrain becomes the next point. False, with
    // a line in the debug output, when the ray meets no ground or the list is full.
    bool AddElement(const engine::Vector3& from, const engine::Vector3& to);
    // A point as given, joined to the one before.
    bool AddPoint(const engine::Vector3& position);
    // Each point's direction to the next, right = unit (-direction z, 0, direction x), left its opposite, up
    // (0, 1, 0); the last point copies the right and left of the one before.
    void ComputeVectors();
    // Forgets the points and takes their lines off the overlay.
    void Clear();

    // The text form: a title line, the count, and per point its five vectors. The relative form leaves out the
    // first point and writes the others' positions relative to it.
    bool Write(std::string_view fileName, bool relative) const;
    // False, keeping nothing, for a file that is not of that form or holds more than 256 points.
    bool Read(std::string_view fileName);

    const PointList& Points() const { return points_; }

private:
    PointList points_;
};
