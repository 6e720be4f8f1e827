#pragma once

#include "util/2d/Bitmap.h"
#include "util/Object.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstdint>
#include <vector>

namespace QN_UI {

using GadgetRect = QN_Util::BitmapRect;

struct GadgetPoint {
    std::int32_t x;
    std::int32_t y;
};

// The base of every widget: one picture per visual state, a placement rectangle, a hover rectangle, input flags and
// three sound names. The window that holds it drives it (GameWindowClass): the input pass turns mouse calls into the
// hover, pressed and clicked flags, which the screen reads in its own update.
class Gadget : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "Gadget"};

    Gadget() = default;
    ~Gadget() override = default;
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    virtual std::uint32_t GetStateCount() const;
    virtual void SetStateCount(std::uint32_t count);
    // No range check: a state without a picture draws nothing.
    virtual void SetState(std::int32_t index) { state = index; }
    virtual void Disable();
    virtual void Enable() { enabled = true; }
    virtual void ResetInputState();
    virtual void Hide() { hidden = true; }
    virtual void Show() { hidden = false; }
    virtual void MuteSound() { muted = true; }
    virtual void UnmuteSound() { muted = false; }
    virtual void OnFocus() { focused = true; }
    virtual void OnBlur() { focused = false; }
    virtual void Render();
    virtual void Update(float /*seconds*/) {}
    virtual void OnMouseMove(GadgetPoint point);
    virtual void OnLeftDown();
    virtual void OnLeftUp();
    virtual void OnRightDown();
    virtual void OnRightUp();
    virtual void OnText(const QN_Util::String& /*typed*/) {}

    // The drawn rectangle and the hover rectangle; every picture is placed on it.
    void SetRect(const GadgetRect& rectangle);
    // Only the hover rectangle.
    void SetHitRect(const GadgetRect& rectangle) { hitRect = rectangle; }
    // Grows the picture list to hold `index`; an empty name empties the entry.
    void SetStateBitmap(std::uint32_t index, const QN_Util::String& fileName, std::int32_t flags);
    QN_Util::Bitmap* GetStateBitmap(std::uint32_t index) const;
    void ClearClicks() {
        clicked = false;
        rightClicked = false;
    }
    void SetHoverSound(const QN_Util::String& name) { hoverSound = name; }
    void SetClickSound(const QN_Util::String& name) { clickSound = name; }
    void SetRightClickSound(const QN_Util::String& name) { rightClickSound = name; }

    GadgetRect rect{};
    GadgetRect hitRect{};
    std::int32_t state = 0;
    bool stateLocked = false;
    bool enabled = true;
    bool hidden = false;
    bool muted = false;
    bool focused = false;
    bool hover = false;
    bool pressed = false;
    bool rightPressed = false;
    bool clicked = false;
    bool rightClicked = false;
    std::vector<QN_Util::RefPtr<QN_Util::Bitmap>> stateBitmaps;
    QN_Util::String hoverSound;
    QN_Util::String clickSound;
    QN_Util::String rightClickSound;

protected:
    // The picture of the state when it exists, else null.
    QN_Util::Bitmap* PictureAt(std::int32_t index) const;
    void PlaySound(const QN_Util::String& name) const;

private:
    // A button release: clicks when the button went down over the gadget and the mouse is still over it.
    void CompleteClick(bool& buttonPressed, bool& buttonClicked, const QN_Util::String& sound);
};

} // namespace QN_UI
