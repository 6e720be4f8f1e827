/*
 * Reads keyboard, mouse and joystick through DirectInput and turns the result into key and button
 * records, a cursor position, typed text and hot key actions. Initialize has to come first: its
 * enumeration notes which devices exist, and the Init methods then prepare those. After that each
 * Poll takes the waiting characters, reads the devices and handles the hot keys last. The mouse
 * position is in screen coordinates while a read is being worked on and relative to the window's
 * client area once ReadMouse succeeds.
 */
#include "shell/input/DirectInputClass.h"

#include "gamedata/AIOptionsC.h"
#include "platform/debug/DebugOutput.h"
#include "platform/window/Pointer.h"
#include "shell/base/MainWindow.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/input/ConsoleInput.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/UnitSelection.h"
#include "util/GameClock.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace shell {

namespace {
constexpr std::int32_t kFirstButton = 0;
constexpr std::int32_t kSecondButton = 1;
// The clamp keeps the cursor a few pixels inside the window's edges.
constexpr std::int32_t kClampRight = 4;
constexpr std::int32_t kClampTop = 2;
constexpr std::int32_t kClampBottom = 4;

namespace dinput = platform::dinput;

// The digit keys 1 to 9 can pick an overlay entry; 0 stands for no pick.
constexpr std::int32_t kDeveloperDigits = 9;

// Used only for the device list written to the debugger.
const char* KindName(std::uint32_t type) {
    switch (type & dinput::kDeviceTypeMask) {
        case dinput::DeviceTypeMouse:
            return "Mouse";
        case dinput::DeviceTypeKeyboard:
            return "Keyboard";
        case dinput::DeviceTypeJoystick:
            return "Joystick";
        default:
            return "Other";
    }
}

// The device made from the instance with its level, format and buffer; null and a debugger line when it cannot be
// made.
bool PrepareDevice(const dinput::DirectInput& input, const dinput::DeviceInstance& instance,
                   std::unique_ptr<dinput::InputDevice>& device, dinput::DataFormat format, const char* creationError) {
    if (!dinput::Succeeded(input.CreateDevice(instance, device))) {
        // A null message means the failure is passed on silently, as the joystick does.
        if (creationError != nullptr) {
            platform::debug::DebugOutput(creationError);
        }
        return false;
    }
    return dinput::Succeeded(device->SetCooperativeLevel(MainWindowHandle(), DirectInputClass::kCooperativeLevel)) &&
           dinput::Succeeded(device->SetDataFormat(format));
}

// Reads 0 while no game clock is installed.
std::int32_t GameClockNow() {
    const QN_Util::GameClock* clock = QN_Util::gameClock.Get();
    return clock != nullptr ? clock->GameClockMilliseconds() : 0;
}

void Select(Soldier* soldier) {
    if (UnitSelection* selection = unitSelection.Get()) {
        selection->SetGroup(soldier);
    }
}

bool IsPressed(const DeviceEvent& event) {
    return (event.data & DirectInputClass::kPressedBit) != 0;
}

// Copies the events into a device buffer, at most its size; answers the count kept.
std::int32_t Keep(std::span<const DeviceEvent> events,
                  std::array<DeviceEvent, DirectInputClass::kEventBufferSize>& to) {
    const std::size_t count = std::min(events.size(), to.size());
    std::copy_n(events.begin(), count, to.begin());
    return static_cast<std::int32_t>(count);
}
} // namespace

// Works through the events in the order they happened, so Shift counts for exactly the keys
// pressed while it was down. If one read holds Shift down, A down, Shift up, B down, the text gets
// "Ab". The kept copy and its count stay until the next call.
void DirectInputClass::ApplyKeyEvents(std::span<const DeviceEvent> events) {
    keyEventCount = Keep(events, keyEvents);
    KeyboardState* keyboard = CurrentKeyboard();
    for (std::int32_t index = 0; index < keyEventCount; ++index) {
        const DeviceEvent& event = keyEvents[static_cast<std::size_t>(index)];
        const auto key = static_cast<std::int32_t>(event.offset);
        if (keyboard != nullptr) {
            if (IsPressed(event)) {
                keyboard->Press(key);
            } else {
                keyboard->Release(key);
            }
        }
        // Shift still reaches the keyboard record above, but it types nothing itself.
        if (key == KeyLeftShift || key == KeyRightShift) {
            shiftDown = IsPressed(event);
            continue;
        }
        // Releases type nothing, and the offset must lie within the 256 characters before it is
        // used as an index.
        if (!IsPressed(event) || event.offset >= characters.plain.size()) {
            continue;
        }
        const char character = shiftDown ? characters.shifted[event.offset] : characters.plain[event.offset];
        if (character == CharacterTables::kBackspace) {
            typedText.Backspace();
        } else {
            typedText.AddChar(character);
        }
    }
}

// Fills the whole history with the current position, so the next movement is measured from here.
void DirectInputClass::ResetHistory() {
    for (auto& entry : mouseHistory) {
        entry = {mouse.mouseX, mouse.mouseY};
    }
}

void DirectInputClass::ApplyMouseEvents(std::span<const DeviceEvent> events) {
    mouseEventCount = Keep(events, mouseEvents);
    InputClass* input = inputClass.Get();
    ButtonState* buttons = input != nullptr ? input->Buttons() : nullptr;
    for (std::int32_t index = 0; index < mouseEventCount; ++index) {
        const DeviceEvent& event = mouseEvents[static_cast<std::size_t>(index)];
        const bool pressed = IsPressed(event);
        for (std::int32_t button : {kFirstButton, kSecondButton}) {
            if (event.offset != kFirstButtonOffset + static_cast<std::uint32_t>(button)) {
                continue;
            }
            // The second button starts a drag, so movement made before the press must not count
            // towards it.
            if (pressed && button == kSecondButton) {
                ResetHistory();
            }
            if (buttons != nullptr) {
                if (pressed) {
                    // The position is still in screen coordinates here, because ReadMouse
                    // subtracts the window's corner only after the events are applied.
                    buttons->Press(button, mouse.mouseX, mouse.mouseY);
                } else {
                    buttons->Release(button);
                }
            }
        }
    }
}

// The same events are used twice: Step spreads the changes over later steps for mouse.buttons,
// while ApplyMouseEvents enters them all in the button records at once. The two can therefore
// differ for a few steps after a fast click.
void DirectInputClass::ApplyMouseRead(std::span<const DeviceEvent> events,
                                      const ButtonTransitions::Buttons& immediate) {
    mouse.buttons = buttonTransitions.Step(events, immediate);
    ApplyMouseEvents(events);
}

// Turns the movement since the last call into the smoothed values, previous position minus
// current, so moving right or down gives negative numbers. All older entries take the previous
// position, which leaves only the first pair to differ. Going from x 300 to 310 sums to -10 before
// kSmoothingShare is applied, provided 10 is below kSmoothingJump.
void DirectInputClass::SmoothDrag(const WindowArea& window) {
    for (std::size_t index = mouseHistory.size() - 1; index > 0; --index) {
        mouseHistory[index] = mouseHistory[0];
    }
    mouseHistory[0] = {mouse.mouseX, mouse.mouseY};
    std::array<std::int32_t, 2> sums{};
    for (std::size_t index = 0; index + 1 < mouseHistory.size(); ++index) {
        for (std::size_t axis = 0; axis < sums.size(); ++axis) {
            const std::int32_t difference = mouseHistory[index + 1][axis] - mouseHistory[index][axis];
            // A jump of kSmoothingJump or more on one axis counts as no movement on that axis; the
            // other axis is judged by itself.
            sums[axis] += std::abs(difference) >= kSmoothingJump ? 0 : difference;
        }
    }
    smoothedDX = static_cast<float>(sums[0]) * kSmoothingShare;
    smoothedDY = static_cast<float>(sums[1]) * kSmoothingShare;
    // Has to come before the clamp. The next read starts from the raw pointer again, so a clamped
    // history would show movement for a pointer resting at the edge: with the right edge at 1000,
    // a pointer at 999 is clamped to 996 and would seem to move 3 pixels at every step.
    ResetHistory();
    mouse.mouseX = std::clamp(mouse.mouseX, window.left, window.right - kClampRight);
    mouse.mouseY = std::clamp(mouse.mouseY, window.top + kClampTop, window.bottom - kClampBottom);
}

// Counts presses among the events kept from the last applied read, so two quick clicks between
// reads give 2, which the up or down state alone could not tell.
std::int32_t DirectInputClass::CountButtonPresses(std::int32_t index) const {
    std::int32_t presses = 0;
    for (std::int32_t event = 0; event < mouseEventCount; ++event) {
        const DeviceEvent& record = mouseEvents[static_cast<std::size_t>(event)];
        if (record.offset == kFirstButtonOffset + static_cast<std::uint32_t>(index) && IsPressed(record)) {
            ++presses;
        }
    }
    return presses;
}

} // namespace shell

namespace shell {

// The size fields are set up front; OnDeviceFound later replaces the whole record for each kind of
// device it meets.
DirectInputClass::DirectInputClass() : Updateable(kPriority, kName) {
    keyboardInstance.size = dinput::DeviceInstance::kSize;
    mouseInstance.size = dinput::DeviceInstance::kSize;
    joystickInstance.size = dinput::DeviceInstance::kSize;
}

// The devices go before the DirectInput object that created them, whatever order the members are
// declared in.
DirectInputClass::~DirectInputClass() {
    keyboardDevice.reset();
    mouseDevice.reset();
    joystickDevice.reset();
    directInput.reset();
}

// Fails when DirectInput cannot be created or a device that was found cannot be prepared. A device
// that is absent is no failure.
bool DirectInputClass::Initialize() {
    if (!dinput::Succeeded(dinput::DirectInput::Create(dinput::kVersion, directInput))) {
        platform::debug::DebugOutput("DirectInputClass::Initialize() - Could not create DirectInput device!\n");
        return false;
    }
    platform::debug::DebugOutput("\n--- Input Devices -----------------------------\n");
    // Must finish before the Init methods run, since the callback sets the flags and instances
    // they go by.
    directInput->EnumDevices(
        dinput::DeviceTypeAll, [this](const dinput::DeviceInstance& instance) { return OnDeviceFound(instance); },
        dinput::EnumAttachedOnly);
    platform::debug::DebugOutput("--- End Input Devices -------------------------\n\n");
    // Each result is stored first, so a failing keyboard does not keep the mouse and joystick from
    // being prepared.
    const bool keyboard = InitKeyboard();
    const bool mouseReady = InitMouse();
    const bool joystick = InitJoystick();
    return keyboard && mouseReady && joystick;
}

bool DirectInputClass::OnDeviceFound(const dinput::DeviceInstance& instance) {
    platform::debug::DebugOutput(std::string("Found: ") + instance.instanceName.data() +
                                 " (Type: " + KindName(instance.deviceType) + ")\n");
    // Only the kind under the mask matters here. When several devices of one kind are reported,
    // the last one replaces those before it.
    switch (instance.deviceType & dinput::kDeviceTypeMask) {
        case dinput::DeviceTypeMouse:
            hasMouse = true;
            mouseInstance = instance;
            break;
        case dinput::DeviceTypeKeyboard:
            hasKeyboard = true;
            keyboardInstance = instance;
            break;
        case dinput::DeviceTypeJoystick:
            hasJoystick = true;
            joystickInstance = instance;
            break;
        default:
            break;
    }
    return true;
}

bool DirectInputClass::InitKeyboard() {
    if (!hasKeyboard) {
        return true;
    }
    if (!PrepareDevice(*directInput, keyboardInstance, keyboardDevice, dinput::DataFormat::Keyboard,
                       "InitKeyboard() - Error creating device.\n")) {
        return false;
    }
    // DirectInput accepts a buffer size only while the device is not acquired, so this stays ahead
    // of Acquire. Without a buffer there would be no events to read, only the immediate state.
    keyboardDevice->SetBufferSize(kEventBufferSize);
    return Acquire(keyboardDevice.get());
}

bool DirectInputClass::InitMouse() {
    if (!hasMouse) {
        return true;
    }
    if (!PrepareDevice(*directInput, mouseInstance, mouseDevice, dinput::DataFormat::MouseExtended,
                       "InitMouse() - Error creating device.\n")) {
        return false;
    }
    mouseDevice->SetBufferSize(kEventBufferSize);
    if (!dinput::Succeeded(mouseDevice->SetAxisMode(dinput::AxisMode::Absolute))) {
        platform::debug::DebugOutput("InitMouse() - Error setting buffer size.\n");
        return false;
    }
    return Acquire(mouseDevice.get());
}

bool DirectInputClass::InitJoystick() {
    if (!hasJoystick) {
        return true;
    }
    // The joystick gets no event buffer and no message when it cannot be created.
    if (!PrepareDevice(*directInput, joystickInstance, joystickDevice, dinput::DataFormat::Joystick, nullptr)) {
        return false;
    }
    return Acquire(joystickDevice.get());
}

// Called again before the mouse and keyboard are read, because DirectInput can take a device away,
// for instance when the window loses focus. Acquiring one that is already held does no harm.
bool DirectInputClass::Acquire(dinput::InputDevice* device) {
    return device != nullptr && dinput::Succeeded(device->Acquire());
}

void DirectInputClass::TakeCharacterMessages() {
    if (KeyboardState* keyboard = CurrentKeyboard()) {
        for (const char16_t character : TypedCharacters) {
            keyboard->AppendChar(character);
        }
    }
    // Emptied even when there is no keyboard state, so old characters neither pile up nor arrive
    // late.
    TypedCharacters.clear();
}

void DirectInputClass::Poll(float step) {
    TakeCharacterMessages();
    if (hasMouse) {
        ReadMouse();
    }
    if (hasKeyboard) {
        ReadKeyboard();
    }
    if (hasJoystick) {
        ReadJoystick();
    }
    // Comes after the reads, so the hot keys act on this step's input.
    if (hasKeyboard || hasMouse) {
        HandleHotKeys(step);
    }
}

// Without a window or an acquired mouse this returns early, and the position, buttons and kept
// events stay as the last successful read left them.
bool DirectInputClass::ReadMouse() {
    const platform::window::GlWindow* window = MainWindowHandle();
    if (window == nullptr || !Acquire(mouseDevice.get())) {
        return false;
    }
    dinput::MouseData data;
    const bool stateRead =
        dinput::Succeeded(mouseDevice->GetDeviceState(std::span(reinterpret_cast<std::uint8_t*>(&data), sizeof data)));
    // The position comes from the window's pointer; the device supplies only the buttons and
    // events.
    const platform::window::PixelRect client = platform::window::ClientScreenRect(*window);
    const platform::window::PixelPoint pointer = platform::window::PointerScreenPosition(*window);
    mouse.mouseX = pointer.x;
    mouse.mouseY = pointer.y;
    std::array<DeviceEvent, kEventBufferSize> events{};
    std::uint32_t count = 0;
    mouseDevice->GetDeviceData(events, count);
    // If the immediate state could not be read, the buttons shown last stand in for it, so a
    // failed read does not look like a release.
    ApplyMouseRead(std::span(events.data(), count), stateRead ? data.buttons : mouse.buttons);
    const InputClass* input = inputClass.Get();
    const ButtonState* buttons = input != nullptr ? input->Buttons() : nullptr;
    // Asked after the events are applied, so a drag begins in the same read as the press of the
    // second button.
    if (buttons != nullptr && buttons->IsDown(1) && Screens().BattleOrMapScreenLoaded()) {
        SmoothDrag({client.x, client.y, client.x + client.width, client.y + client.height});
    }
    // Left until last because the history and SmoothDrag's limits are in screen coordinates. With
    // the client area at (200, 100), a pointer at (250, 180) becomes (50, 80).
    mouse.mouseX -= client.x;
    mouse.mouseY -= client.y;
    return true;
}

bool DirectInputClass::ReadKeyboard() {
    bool result = false;
    if (Acquire(keyboardDevice.get())) {
        result = dinput::Succeeded(keyboardDevice->GetDeviceState(keyState));
    }
    if (!result) {
        // A failed read counts as every key up, so no key stays stuck down when the device is
        // lost.
        keyState.fill(0);
    }
    std::array<DeviceEvent, kEventBufferSize> events{};
    std::uint32_t count = 0;
    const dinput::Result read =
        keyboardDevice != nullptr ? keyboardDevice->GetDeviceData(events, count) : dinput::Results::NotAcquired;
    // Events are applied even if the immediate state failed; the return value speaks only for that
    // state.
    if (count > 0 && dinput::Succeeded(read)) {
        ApplyKeyEvents(std::span(events.data(), count));
    }
    ConsoleInput* console = consoleInput.Get();
    std::string line;
    // The order of the tests matters: a line is taken from the typed text only while the console
    // is there and shown.
    if (console != nullptr && console->IsShown() && typedText.TakeLine(line)) {
        console->ExecuteLine(line);
    }
    return result;
}

// True once for each time the key goes down. A key held for three steps answers true, false,
// false, and the latch opens again only when a call finds the key up. Callers therefore have to
// ask at every step, or a release in between goes unnoticed.
bool DirectInputClass::TakePress(std::int32_t key) {
    bool& latch = latches_[static_cast<std::size_t>(key) & 0xFF];
    if (!IsHeld(key)) {
        latch = false;
        return false;
    }
    if (latch) {
        return false;
    }
    latch = true;
    return true;
}

void DirectInputClass::HandleHotKeys(float step) {
    const bool chatTyping = Screens().ChatTyping();
    const bool battleScreen = ScreenState == kBattleScreen;
    if (!chatTyping) {
        if (IsHeld(KeyPadMinus) || IsHeld(KeyMinus)) {
            // Multiplying by the step makes the speed of change independent of the frame rate.
            Environment().SetGamma(GammaLevel - kGammaRate * step);
        }
        if (IsHeld(KeyPadPlus) || IsHeld(KeyEquals)) {
            Environment().SetGamma(GammaLevel + kGammaRate * step);
        }
    }
    if (battleScreen) {
        // TakePress stands before the chat test in these conditions on purpose: the latch closes
        // even while chat is open, so a key still held when chat ends does not fire then. A Space
        // pressed during chat leaves the flag as it was, since the other branch needs the key to
        // be up.
        if (TakePress(KeySpace) && !chatTyping) {
            ShowAllMarkersHeld = true;
        } else if (!IsHeld(KeySpace)) {
            ShowAllMarkersHeld = false;
        }
        if (TakePress(KeyL) && !chatTyping) {
            // Any value other than the far one switches to far, so the first press always has a
            // defined result.
            DetailDistanceSquared = DetailDistanceSquared != kDetailFar ? kDetailFar : kDetailNear;
        }
        if (DeveloperMode) {
            HandleDeveloperHotKeys(chatTyping);
        }
    }
}

void DirectInputClass::HandleDeveloperHotKeys(bool chatTyping) {
    if (TakePress(KeyApostrophe) && !chatTyping) {
        RevealAll = !RevealAll;
    }
    // F12 and F2 are not held back by an open chat, unlike the other keys here.
    if (TakePress(KeyF12)) {
        AiEnabled = !AiEnabled;
    }
    if (TakePress(KeyF2)) {
        ConsoleShown = !ConsoleShown;
        // ApplyKeyEvents collects characters whether or not the console is shown. Without this,
        // keys pressed during play would turn up in the command line.
        typedText.ClearText();
    }
    if (TakePress(KeySemicolon) && !chatTyping) {
        DebugOverlayShown = !DebugOverlayShown;
        DebugOverlayHighlight = 0;
        // A digit held together with the semicolon picks the highlight, and the lowest one wins:
        // with 2 and 5 down it becomes 2. With none held it stays 0.
        for (std::int32_t digit = 1; digit <= kDeveloperDigits; ++digit) {
            if (IsHeld(Key1 + digit - 1)) {
                DebugOverlayHighlight = digit;
                break;
            }
        }
    }
    if (!chatTyping) {
        HandleCycling();
    }
}

// Needs Shift held and more than kCycleGuardMs since the last advance. F7, F8 and F9 choose
// soldiers, teams or groups; adding Control moves on to the next one and selects its soldier.
void DirectInputClass::HandleCycling() {
    const std::int32_t now = GameClockNow();
    const bool guardOpen = (IsHeld(KeyLeftShift) || IsHeld(KeyRightShift)) && LastCycleTime < now - kCycleGuardMs;
    BattleServices::DebugCycling* cycling = Battle().Cycling();
    if (!guardOpen || cycling == nullptr) {
        return;
    }
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (IsHeld(KeyJ) && options != nullptr && options->showOrdersMenu) {
        // The guard is not renewed: the menu opens again at every step while the keys stay down.
        Screens().OpenOrdersMenu();
        return;
    }
    const bool control = IsHeld(KeyLeftControl) || IsHeld(KeyRightControl);
    struct Row {
        std::int32_t key;
        std::int32_t mode;
        std::int32_t BattleServices::DebugCycling::*index;
    };
    // The member pointers let one loop serve all three indices. The row order is also the
    // precedence, since the loop returns at the first held key.
    constexpr Row kRows[] = {{KeyF7, 0, &BattleServices::DebugCycling::soldierIndex},
                             {KeyF8, 1, &BattleServices::DebugCycling::teamIndex},
                             {KeyF9, 2, &BattleServices::DebugCycling::groupIndex}};
    for (const Row& row : kRows) {
        if (!IsHeld(row.key)) {
            continue;
        }
        cycling->mode = row.mode;
        // Only the chosen mode keeps a live index.
        for (const Row& other : kRows) {
            if (other.index != row.index) {
                cycling->*other.index = BattleServices::DebugCycling::kInactive;
            }
        }
        const std::int32_t index = cycling->*row.index;
        // Without Control the mode is only switched and nothing is selected. The guard is not
        // renewed, so a Control press right after it can advance at once.
        if (!control) {
            cycling->*row.index = BattleServices::DebugCycling::kNone;
            return;
        }
        BattleServices& battle = Battle();
        const std::int32_t count = row.mode == 0   ? battle.SoldierCount()
                                   : row.mode == 1 ? battle.TeamCount()
                                                   : battle.GroupCount();
        // A negative index counts as 0, so the first advance goes to 1 and entry 0 comes up after
        // the wrap. With three entries, 0 goes to 1, 1 to 2, and 2 gives 3, which wraps to 0.
        std::int32_t next = std::max(index, 0) + 1;
        if (next >= count) {
            next = 0;
        }
        Soldier* soldier = row.mode == 0   ? battle.SoldierAt(next)
                           : row.mode == 1 ? battle.FirstSoldierOfTeam(next)
                                           : battle.FirstSoldierOfGroup(next);
        // An entry without a soldier leaves the selection alone, but its index is still stored
        // below, so the next advance moves past it.
        if (soldier != nullptr) {
            Select(soldier);
        }
        // Stored after the selection, which ends any cycling it did not make itself.
        cycling->*row.index = next;
        LastCycleTime = now;
        return;
    }
}

} // namespace shell
