/*
 * Turns the pointer and typed text into calls on one window's gadgets, and draws its page, gadgets
 * and black fade in that order. The stack calls OnOpen, then HandleMouse and HandleKey for input,
 * Update for time and Render for drawing. HandleMouse remembers the last position and button
 * states, so gadgets hear of changes rather than of every step. StartFade sets up a fade that
 * Update counts down and Render lays over the rest.
 */
#include "shell/windows/GameWindowClass.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/states/RenderStates.h"
#include "shell/input/InputClass.h"
#include "shell/input/MouseCursorClass.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/ErrorBox.h"
#include "util/FileUtilities.h"

#include <algorithm>

namespace shell {

namespace {
constexpr std::int32_t kPictureFilter = 0;
constexpr std::int32_t kLeftButton = 0;
constexpr std::int32_t kRightButton = 1;
constexpr const char* kFadePictureName = "common\\blackfade.bmp";
constexpr QN_Util::BitmapRect kFadeRect{0, 0, 1024, 768};

bool IsPageIndex(std::int32_t index) {
    return index >= 0 && index < GameWindowClass::kPageCount;
}
} // namespace

void LoadFadeBitmap() {
    FadeBitmap = new QN_Util::Bitmap(kFadePictureName, 0, QN_Util::String());
    FadeBitmap->destination = kFadeRect;
    FadeBitmap->dirty = true;
}

void ReleaseFadeBitmap() {
    FadeBitmap.Reset();
}

GameWindowClass::GameWindowClass(bool keepResident) : keepResident(keepResident) {}

GameWindowClass::~GameWindowClass() {
    // Virtual calls no longer reach a derived class from here, so this releases just what the base
    // holds.
    if (loaded) {
        GameWindowClass::Unload();
    }
    openValue = 0;
    flags = 0;
    currentPage = 0;
}

QN_UI::Gadget* GameWindowClass::GetGadget(std::size_t index) const {
    return index < gadgets.size() ? gadgets[index].Get() : nullptr;
}

void GameWindowClass::AddGadget(QN_UI::Gadget* gadget) {
    if (gadget != nullptr) {
        gadgets.emplace_back(gadget);
    }
}

void GameWindowClass::SetGadget(QN_UI::Gadget* gadget, std::size_t index) {
    // Writing past the end fills the gap with empty entries: index 5 in a list of 2 gives 6
    // entries, with 2 to 4 empty, which ForEachGadget skips. Unlike AddGadget, a null gadget is
    // accepted and empties its slot.
    if (index >= gadgets.size()) {
        gadgets.resize(index + 1);
    }
    gadgets[index] = gadget;
}

void GameWindowClass::SetPageBitmap(std::int32_t index, const char* fileName, std::int32_t bitmapFlags) {
    if (!IsPageIndex(index)) {
        return;
    }
    auto& page = pages[static_cast<std::size_t>(index)];
    if (fileName == nullptr) {
        page.Reset();
    } else {
        page = new QN_Util::Bitmap(fileName, bitmapFlags, QN_Util::String());
        // Without its page a screen is a blank field whose buttons show only under the pointer: say which file the
        // data set lacks, as for its other files (the picture search has named it in the debug log).
        if (!page->loaded) {
            QN_Util::ShowErrorBox(QN_Util::FileMessage("Unable to open ", fileName));
        }
    }
}

void GameWindowClass::SetPage(std::int32_t index) {
    // A bad index keeps the current page, so the unchecked lookup in RenderPageAndGadgets stays in
    // range.
    if (IsPageIndex(index)) {
        currentPage = index;
    }
}

void GameWindowClass::SetCursorHidden(bool hidden) const {
    if (MouseCursorClass* cursor = mouseCursor.Get()) {
        cursor->hidden = hidden;
    }
}

void GameWindowClass::RouteButton(std::int32_t button, bool& wasDown, void (QN_UI::Gadget::*down)(),
                                  void (QN_UI::Gadget::*up)()) {
    const MouseState* mouse = mouseState.Get();
    // A missing mouse counts as a released button, so gadgets that were told of a press still get
    // their release.
    const bool isDown = mouse != nullptr && mouse->IsMouseButtonDown(button);
    if (!wasDown && isDown) {
        ForEachGadget([&](QN_UI::Gadget& gadget) { (gadget.*down)(); });
        wasDown = true;
    } else if (wasDown && !isDown) {
        ForEachGadget([&](QN_UI::Gadget& gadget) { (gadget.*up)(); });
        wasDown = false;
    }
}

bool GameWindowClass::HandleMouse(float /*step*/) {
    ForEachGadget([](QN_UI::Gadget& gadget) { gadget.ClearClicks(); });
    const MouseState* mouse = mouseState.Get();
    // Without a mouse the last position stands in, which reads as no movement.
    const std::int32_t x = mouse != nullptr ? mouse->mouseX : lastMouseX;
    const std::int32_t y = mouse != nullptr ? mouse->mouseY : lastMouseY;
    // OnOpen sets mouseMoved, so a newly opened window tells its gadgets where the pointer is even
    // when it rests still. Moves go out before the buttons, so a press meets gadgets that already
    // know the position.
    if (mouseMoved || x != lastMouseX || y != lastMouseY) {
        ForEachGadget([&](QN_UI::Gadget& gadget) { gadget.OnMouseMove({x, y}); });
        lastMouseX = x;
        lastMouseY = y;
    }
    mouseMoved = false;
    RouteButton(kLeftButton, leftDown, &QN_UI::Gadget::OnLeftDown, &QN_UI::Gadget::OnLeftUp);
    if (!focusFrozen) {
        // When several gadgets are clicked, the last in list order wins, which is also the one
        // drawn last. A click on none of them leaves the focus alone.
        QN_UI::Gadget* candidate = nullptr;
        ForEachGadget([&](QN_UI::Gadget& gadget) {
            if (gadget.clicked) {
                candidate = &gadget;
            }
        });
        if (candidate != nullptr && candidate != focus.Get()) {
            SetFocus(candidate);
        }
    }
    RouteButton(kRightButton, rightDown, &QN_UI::Gadget::OnRightDown, &QN_UI::Gadget::OnRightUp);
    return false;
}

bool GameWindowClass::HandleKey(float /*step*/) {
    const KeyboardState* keyboard = CurrentKeyboard();
    if (focus && keyboard != nullptr && KeyboardState::HasKeyEvent()) {
        // The focus may change while it reads the text; keep it alive until it is done.
        const QN_Util::RefPtr<QN_UI::Gadget> focused = focus;
        focused->OnText(keyboard->GetText());
    }
    // Returning false lets windows further down read the same text, unless a window flag stops the
    // pass.
    return false;
}

void GameWindowClass::SetFocus(QN_UI::Gadget* gadget) {
    if (gadget == focus.Get()) {
        return;
    }
    // The old gadget is still the focus while OnBlur runs, and the new one already is when OnFocus
    // runs. Null only takes the focus away.
    if (focus) {
        focus->OnBlur();
    }
    focus = gadget;
    if (focus) {
        focus->OnFocus();
    }
}

void GameWindowClass::Render() {
    RenderPageAndGadgets();
    // IsFading stays true while any black remains, so a finished fade to black keeps the window
    // black until a new fade starts.
    if (IsFading()) {
        RenderFade();
    }
}

void GameWindowClass::RenderPageAndGadgets() {
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    // With depth off, draw order alone decides what covers what.
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    engine::RenderStateSet(engine::RenderStateShadeMode, engine::ShadeModeGouraud);
    engine::RenderStateSet(engine::RenderStateTextureFilter, engine::TextureFilterLinear);
    engine::RenderStateSet(engine::RenderStateVertexAlphaEnable, 1);
    if (QN_Util::Bitmap* page = pages[static_cast<std::size_t>(currentPage)].Get()) {
        page->Draw(kPictureFilter);
    }
    ForEachGadget([](QN_UI::Gadget& gadget) { gadget.Render(); });
}

void GameWindowClass::RenderFade() {
    if (!FadeBitmap) {
        return;
    }
    FadeBitmap->alpha = fadeAlpha;
    FadeBitmap->dirty = true;
    FadeBitmap->Draw(kPictureFilter);
}

bool GameWindowClass::CoversScreen() const {
    // Without the picture RenderFade draws nothing, so full alpha alone does not hide the screen.
    return fadeAlpha >= 1.0f && FadeBitmap;
}

void GameWindowClass::Update(float step) {
    if (closePending) {
        if (InterfaceControllerClass* stack = interfaceController.Get()) {
            // The window object outlives its stack entry, so the rest of this update may still run
            // on it.
            stack->Close(this);
        }
    }
    ForEachGadget([&](QN_UI::Gadget& gadget) { gadget.Update(step); });
    // The first update after opening leaves the fade alone, so a long first step cannot eat into
    // it.
    if (firstUpdate) {
        firstUpdate = false;
        return;
    }
    if (!fading) {
        return;
    }
    fadeRemaining = std::max(fadeRemaining - step, 0.0f);
    // The clamp above makes this exact comparison dependable.
    if (fadeRemaining == 0.0f) {
        fading = false;
        // The cursor returns only after a fade from black; after a fade to black it stays hidden.
        if (fadeDirection == kFadeFromBlack && (flags & WindowFlagShowsCursor) != 0) {
            SetCursorHidden(false);
        }
    }
    // With 0.1 of 0.4 seconds left the share is 0.25: alpha is 0.25 coming from black and 0.75
    // going to black. A zero duration gives share 0, the end state at once.
    const float remainingShare = fadeDuration > 0.0f ? fadeRemaining / fadeDuration : 0.0f;
    fadeAlpha = fadeDirection == kFadeFromBlack ? remainingShare : 1.0f - remainingShare;
}

void GameWindowClass::StartFade(std::uint8_t direction, float seconds) {
    fadeDirection = direction;
    fadeDuration = seconds;
    fadeRemaining = seconds;
    // Alpha takes its starting value here, so a render before the next counted update already
    // shows it.
    fadeAlpha = direction == kFadeToBlack ? 0.0f : 1.0f;
    fading = true;
    if ((flags & WindowFlagShowsCursor) != 0) {
        SetCursorHidden(true);
    }
}

void GameWindowClass::Load() {
    SetCursorHidden((flags & WindowFlagShowsCursor) == 0);
}

void GameWindowClass::Unload() {
    for (auto& page : pages) {
        page.Reset();
    }
    gadgets.clear();
    // The focus holds its own reference, which would keep a gadget alive after the list is
    // cleared. OnBlur is not called.
    focus.Reset();
    focusFrozen = false;
    loaded = false;
}

void GameWindowClass::OnOpen() {
    // A request left from the last closing would otherwise close the window again on its first
    // update.
    closePending = false;
    mouseMoved = true;
    firstUpdate = true;
}

void GameWindowClass::Close() {
    closePending = true;
    InterfaceControllerClass* stack = interfaceController.Get();
    // The update pass marks the stack busy and can restart after a change, so closing at once
    // works there. Input handling does not mark it, so a close asked for there waits for Update.
    if (stack != nullptr && stack->IsBusy()) {
        stack->Close(this);
    }
}

} // namespace shell
