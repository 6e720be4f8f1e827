/*
 * Puts an element controller and the two fakes into their global slots, and takes them out in
 * reverse order when the world is destroyed.
 */
#include "tests/battleview/markers/MarkerFakes.h"

namespace markertest {

MarkerWorld::MarkerWorld() : controller_(std::make_unique<MarkerElementController>()) {
    markerElementController.Install(*controller_);
    overlayMapView.Install(overlayMap);
    orderLineSituation.Install(orderLines);
}

MarkerWorld::~MarkerWorld() {
    orderLineSituation.Remove(orderLines);
    overlayMapView.Remove(overlayMap);
    markerElementController.Remove(*controller_);
}

} // namespace markertest
