#pragma once

#include "shell/widgets/Gadget.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace shell {

// Window flag bits.
constexpr std::uint32_t WindowFlagModalInput = 0x01; // windows below get no mouse or key input
constexpr std::uint32_t WindowFlagExclusive = 0x08;  // windows below get neither updates nor input
constexpr std::uint32_t WindowFlagShowsCursor = 0x10;
constexpr std::uint32_t WindowFlagTopMost = 0x20; // stays above windows opened later without the flag

// The base of every screen, panel and pop-up: it owns the window's widgets, routes the mouse and typed text to them,
// keeps the keyboard focus, runs the black fade and tells the cursor whether it is wanted. The window stack
// (InterfaceControllerClass) opens, closes, updates, draws and feeds input to windows only through the virtual
// operations. Screens are static objects: nothing deletes a window.
class GameWindowClass {
public:
    static constexpr std::int32_t kPageCount = 16;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr std::uint8_t kFadeToBlack = 1;
    static constexpr std::uint8_t kFadeFromBlack = 0;

    explicit GameWindowClass(bool keepResident);
    virtual ~GameWindowClass();
    GameWindowClass(const GameWindowClass&) = delete;
    GameWindowClass& operator=(const GameWindowClass&) = delete;

    // True when the window consumed the mouse; the base never does.
    virtual bool HandleMouse(float step);
    virtual bool HandleKey(float step);
    virtual void Render();
    virtual void Update(float step);
    virtual void Load();
    virtual void Unload();
    virtual void OnOpen();
    virtual void SetFocus(QN_UI::Gadget* gadget);
    virtual void Show() { visible = true; }
    virtual void Hide() { visible = false; }
    // Leaves the stack at once while the stack is busy, else at the start of the window's next update.
    virtual void Close();

    // Null beyond the list.
    QN_UI::Gadget* GetGadget(std::size_t index) const;
    void AddGadget(QN_UI::Gadget* gadget);
    void SetGadget(QN_UI::Gadget* gadget, std::size_t index);
    // A null name empties the page; a picture that cannot be found or read is named in the program's error box.
    // Indices outside 0-15 are ignored.
    void SetPageBitmap(std::int32_t index, const char* fileName, std::int32_t bitmapFlags);
    void SetPage(std::int32_t index);
    void StartFade(std::uint8_t direction, float seconds);
    bool IsFading() const { return fading || fadeAlpha > 0.0f; }
    void RenderFade();
    // What Render draws under the fade: the page, then every gadget in list order.
    void RenderPageAndGadgets();
    // Whether the window's render ends in its fade wholly black over the whole screen, hiding all below it.
    bool CoversScreen() const;
    void FreezeFocus() { focusFrozen = true; }

    std::int32_t openValue = 0;
    std::vector<QN_Util::RefPtr<QN_UI::Gadget>> gadgets;
    bool keepResident;
    bool mouseMoved = true;
    bool firstUpdate = true;
    std::uint32_t flags = 0;
    bool loaded = false;
    std::uint8_t fadeDirection = kFadeFromBlack;
    bool fading = false;
    float fadeRemaining = 0.0f;
    float fadeDuration = 0.0f;
    float fadeAlpha = 0.0f;
    QN_Util::RefPtr<QN_UI::Gadget> focus;
    std::array<QN_Util::RefPtr<QN_Util::Bitmap>, kPageCount> pages;
    std::int32_t currentPage = 0;
    std::int32_t lastMouseX = 0;
    std::int32_t lastMouseY = 0;
    bool leftDown = false;
    bool rightDown = false;
    bool visible = false;
    bool closePending = false;
    bool focusFrozen = false;

private:
    // Calls the action on every gadget in list order, skipping empty entries.
    template <class Action>
    void ForEachGadget(Action action) {
        // Each gadget is held while it is called, in case the call empties the list.
        for (std::size_t index = 0; index < gadgets.size(); ++index) {
            if (const QN_Util::RefPtr<QN_UI::Gadget> gadget = gadgets[index]) {
                action(*gadget);
            }
        }
    }
    void RouteButton(std::int32_t button, bool& wasDown, void (QN_UI::Gadget::*down)(), void (QN_UI::Gadget::*up)());
    void SetCursorHidden(bool hidden) const;
};

// The shared black picture of every window's fade; empty until the window stack starts.
inline QN_Util::RefPtr<QN_Util::Bitmap> FadeBitmap;
void LoadFadeBitmap();
void ReleaseFadeBitmap();

} // namespace shell
