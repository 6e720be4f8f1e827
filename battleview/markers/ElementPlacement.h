#pragma once

#include "engine/core/math/Vector.h"

class MarkerElement;

// The marker kinds' placements of one element; a null element (none was made) is skipped.

// From `start` to `end`.
void PlaceElement(MarkerElement* element, const engine::Vector3& start, const engine::Vector3& end);
// A square icon centred on `centre`, its texture running along the z axis.
void PlaceReticle(MarkerElement* element, const engine::Vector3& centre);
// Shows or hides the element.
void ShowElement(MarkerElement* element, bool shown);
