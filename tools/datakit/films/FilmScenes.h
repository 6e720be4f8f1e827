#pragma once

#include "tools/datakit/films/FilmPlan.h"
#include "tools/datakit/films/FilmTitles.h"
#include "tools/datakit/painting/Picture.h"

#include <cstdint>

namespace datakit {

// The pictures of a film: a Normandy landscape painted once, larger than the film, and each frame a view of it that
// moves on a little, with what moves in the scene (smoke, planes, men, a flag, flames) and the titles drawn over it.
class FilmPainter {
public:
    explicit FilmPainter(const FilmPlan& plan);

    // Frame `index` of the plan's frames, of the plan's size.
    Picture Frame(std::int32_t index) const;
    // Frame `index` painted over the whole of `frame`, which has the plan's size: a film's frames painted one after
    // the other into the same picture.
    void PaintFrame(std::int32_t index, Picture& frame) const;

private:
    FilmPlan plan_;
    FilmTitles titles_;
    Picture land_;
};

} // namespace datakit
