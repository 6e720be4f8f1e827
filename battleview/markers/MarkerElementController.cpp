#include "battleview/markers/MarkerElementController.h"

#include "battleview/markers/MarkerElement.h"

MarkerElementController::MarkerElementController() : Renderable(kPriority, kName), Updateable(kPriority, kName) {}

MarkerElementController::~MarkerElementController() = default;

void MarkerElementController::Render() {}

void MarkerElementController::Update(float /*stepSeconds*/) {}

MarkerElement* MarkerElementController::CreateElement(std::int32_t /*textureIndex*/) {
    return nullptr;
}

void MarkerElementController::ReleaseElement(MarkerElement* /*element*/) {}
