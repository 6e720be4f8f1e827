/*
 * Turns a marker type into a new marker by indexing a table of maker functions, one entry per
 * type, after a range check.
 */
#include "battleview/markers/MarkerFactory.h"

#include "battleview/markers/DefendOrderArc.h"
#include "battleview/markers/FireOrderLine.h"
#include "battleview/markers/FireTargetReticle.h"
#include "battleview/markers/MoveOrderLine.h"
#include "battleview/markers/MoveTargetArrow.h"
#include "battleview/markers/SelectionBorder.h"
#include "battleview/markers/SmokeOrderLine.h"
#include "battleview/markers/SupportOrderReticle.h"

#include <new>

namespace {

// The kind gets the type as well, since one class can serve several: types 11 to 13 are all
// MoveTargetArrow and differ by the number passed.
template <class Kind>
Marker* Make(std::int32_t markerType) {
    return new (std::nothrow) Kind(markerType);
}

using Maker = Marker* (*)(std::int32_t);

// The kind of each marker type, 0 to 16.
constexpr Maker kMakers[] = {
    Make<MoveOrderLine>,     Make<MoveOrderLine>,       Make<MoveOrderLine>,     Make<MoveOrderLine>,
    Make<FireOrderLine>,     Make<DefendOrderArc>,      Make<DefendOrderArc>,    Make<DefendOrderArc>,
    Make<SmokeOrderLine>,    Make<SupportOrderReticle>, Make<SelectionBorder>,   Make<MoveTargetArrow>,
    Make<MoveTargetArrow>,   Make<MoveTargetArrow>,     Make<FireTargetReticle>, Make<FireTargetReticle>,
    Make<FireTargetReticle>,
};
// A type added without its entry, or an entry without its type, stops the build instead of letting
// Create read past the table.
static_assert(std::size(kMakers) == MarkerFactory::kLastType + 1);

} // namespace

Marker* MarkerFactory::Create(std::int32_t markerType) {
    if (markerType < kFirstType || markerType > kLastType) {
        return nullptr;
    }
    return kMakers[markerType](markerType);
}

void MarkerFactory::Release(Marker* /*marker*/) {}
