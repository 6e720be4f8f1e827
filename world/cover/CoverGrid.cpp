#include "world/cover/CoverGrid.h"

CoverGrid& CoverCells() {
    return QN_Util::InstalledOrStandIn(coverGrid);
}
