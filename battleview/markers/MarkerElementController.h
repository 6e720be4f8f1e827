#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/Bitmap.h"
#include "util/Installed.h"

#include <cstdint>

class MarkerElement;

// Owns the shared marker textures while a battle world is loaded, makes the elements of the kind the overlay map's
// switch asks for, and runs the element pass of the 3D view once per frame.
class MarkerElementController : public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::int32_t kPriority = 124;
    static constexpr const char* kName = "MarkerElementController";

    // Loads the marker textures.
    MarkerElementController();
    // Releases the table's references; elements still alive keep their own.
    ~MarkerElementController() override;
    MarkerElementController(const MarkerElementController&) = delete;
    MarkerElementController& operator=(const MarkerElementController&) = delete;

    // The element pass, except while the overlay map is shown (it runs the pass itself).
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }
    void Update(float stepSeconds) override;

    // A new element of the texture index with no reference yet: an overlay-map element while the overlay map is
    // shown, else a world element, for the element's whole life. Null for an index outside 0-17 or without memory.
    MarkerElement* CreateElement(std::int32_t textureIndex);
    // Does nothing: the users call it before they drop their reference.
    void ReleaseElement(MarkerElement* element);
};

inline QN_Util::Installed<MarkerElementController> markerElementController;

// The element pass: rebuilds the dirty elements, draws the shown ones and lets the soldier-data graphics hand back
// their elements of this frame. The controller runs it in the 3D view, the overlay map over its picture.
void RunMarkerElementPass();
// The element pass drawn only inside a rectangle of the screen, its right and bottom edges outside (the overlay map's
// picture, past whose frame no leg or arc may run): the device's viewport, which clips without moving screen vertices,
// narrows to it for the pass and is given back after it.
void RunMarkerElementPassWithin(const QN_Util::BitmapRect& inside);
