#include "battleview/markers/MarkerFactory.h"

#include "battleview/markers/Marker.h"

Marker* MarkerFactory::Create(std::int32_t /*markerType*/) {
    return nullptr;
}

void MarkerFactory::Release(Marker* /*marker*/) {}
