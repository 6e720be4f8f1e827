/*
 * Keeps a widget's input flags and draws the picture of its current state. A move sets hover, a
 * button press while hovering arms that button, and the release turns an armed press into a click
 * flag. The move has to come first, because presses and releases carry no position and rely on the
 * hover flag left by the last move. A click flag outlives the release until ClearClicks or
 * ResetInputState drops it.
 */
#include "shell/widgets/Gadget.h"

#include "shell/widgets/GadgetSound.h"

namespace QN_UI {

namespace {
// Windows and widgets draw their pictures without filtering.
constexpr std::int32_t kPictureFilter = 0;

// All four edges count as inside, so a span from 10 to 20 takes in 11 positions.
bool Contains(const GadgetRect& area, GadgetPoint point) {
    return point.x >= area.left && point.x <= area.right && point.y >= area.top && point.y <= area.bottom;
}
} // namespace

std::uint32_t Gadget::GetStateCount() const {
    return static_cast<std::uint32_t>(stateBitmaps.size());
}

void Gadget::SetStateCount(std::uint32_t count) {
    if (count != GetStateCount()) {
        stateBitmaps.resize(count);
    }
}

// Dropping the flags keeps a press begun before disabling from completing as a click after Enable.
void Gadget::Disable() {
    if (enabled) {
        enabled = false;
        ResetInputState();
    }
}

void Gadget::ResetInputState() {
    hover = false;
    pressed = false;
    rightPressed = false;
    clicked = false;
    rightClicked = false;
}

QN_Util::Bitmap* Gadget::PictureAt(std::int32_t index) const {
    // SetState accepts any number, so the range is tested here.
    if (index < 0 || static_cast<std::size_t>(index) >= stateBitmaps.size()) {
        return nullptr;
    }
    return stateBitmaps[static_cast<std::size_t>(index)].Get();
}

void Gadget::Render() {
    if (hidden) {
        return;
    }
    if (QN_Util::Bitmap* picture = PictureAt(state)) {
        picture->Draw(kPictureFilter);
    }
}

void Gadget::PlaySound(const QN_Util::String& name) const {
    if (!muted) {
        PlayGadgetSound(name);
    }
}

void Gadget::OnMouseMove(GadgetPoint point) {
    if (!enabled) {
        return;
    }
    const bool wasHovering = hover;
    hover = Contains(hitRect, point);
    if (hover && !wasHovering) {
        PlaySound(hoverSound);
    }
}

void Gadget::OnLeftDown() {
    if (enabled && hover) {
        pressed = true;
    }
}

// Serves both buttons through references to their flags. The press is disarmed even when the mouse
// has left, so returning later without a new press cannot click.
void Gadget::CompleteClick(bool& buttonPressed, bool& buttonClicked, const QN_Util::String& sound) {
    if (!enabled) {
        return;
    }
    if (hover && buttonPressed) {
        buttonClicked = true;
    }
    buttonPressed = false;
    if (buttonClicked) {
        PlaySound(sound);
    }
}

void Gadget::OnLeftUp() {
    CompleteClick(pressed, clicked, clickSound);
}

void Gadget::OnRightDown() {
    if (enabled && hover) {
        rightPressed = true;
    }
}

void Gadget::OnRightUp() {
    CompleteClick(rightPressed, rightClicked, rightClickSound);
}

// Overwrites the hover rectangle too, so a different one must be set with SetHitRect afterwards.
void Gadget::SetRect(const GadgetRect& rectangle) {
    rect = rectangle;
    hitRect = rectangle;
    for (const auto& picture : stateBitmaps) {
        if (picture) {
            picture->destination = rectangle;
            picture->dirty = true;
        }
    }
}

void Gadget::SetStateBitmap(std::uint32_t index, const QN_Util::String& fileName, std::int32_t flags) {
    if (index >= stateBitmaps.size()) {
        stateBitmaps.resize(static_cast<std::size_t>(index) + 1);
    }
    auto& entry = stateBitmaps[index];
    if (fileName.IsEmpty()) {
        entry.Reset();
        return;
    }
    entry = new QN_Util::Bitmap(fileName, flags, QN_Util::String());
    entry->destination = rect;
    entry->dirty = true;
}

QN_Util::Bitmap* Gadget::GetStateBitmap(std::uint32_t index) const {
    // Both sizes are tested because GetStateCount is virtual: Radio counts its options there, not
    // its pictures.
    if (index >= GetStateCount() || index >= stateBitmaps.size()) {
        return nullptr;
    }
    return stateBitmaps[index].Get();
}

} // namespace QN_UI
