/*
 * Tests the input devices by pushing synthetic SDL key, button and wheel events and checking what
 * the devices then report. The fixture starts a private X server, opens a window on it, waits for
 * the keyboard focus and creates the input object, in that order, since each step needs the one
 * before. A test then takes a device from Make, or configured and acquired from Ready, pushes
 * events, and compares the state snapshot with the buffered events fetched through Read. The tests
 * without the fixture cover creation with no window and the table of key codes.
 */
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/KeyCodeMap.h"
#include "platform/window/GlWindow.h"
#include "tests/platform/ddraw/XvfbScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::dinput {
namespace {

// Foreground ties the device to the window's focus: the fixture waits for the focus before a
// device is acquired, and the focus test takes it away again.
constexpr std::uint32_t kLevel = CooperativeNonExclusive | CooperativeForeground;
constexpr std::uint32_t kFocusWaitMs = 5000;

// Pumps the window system's events until the window has the keyboard focus or the wait ends.
bool WaitForFocus(SDL_Window* window) {
    const std::uint32_t start = SDL_GetTicks();
    // The unsigned difference stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
    // present value of 0x10 give 32 ms.
    while (SDL_GetKeyboardFocus() != window && SDL_GetTicks() - start < kFocusWaitMs) {
        // SDL learns of a focus change only from the window system's events, so without pumping
        // the loop would just run out its time.
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    // The focus is asked for again because the loop also ends on the time limit.
    return SDL_GetKeyboardFocus() == window;
}

// Puts a key event straight into SDL's queue, bypassing the X server. Only the type, scancode and
// repeat mark are set, and SDL's own keyboard state array does not change.
void PushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

void PushButton(std::uint8_t button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    SDL_PushEvent(&event);
}

// The devices on a window of a private X server, so that no other program takes the keyboard focus.
class InputDeviceTest : public testing::Test {
protected:
    // The screen starts in the constructor, so DISPLAY already names the private server when SetUp
    // opens the window.
    InputDeviceTest() : screen_(1024, 768) {}

    // A failed ASSERT here returns at once, and the test framework then skips the test body, so
    // tests may use the window and the input object without checking them.
    void SetUp() override {
        ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
        std::string error;
        window_ = window::GlWindow::Create("TAVO", 1024, 768, window::WindowMode::Windowed, error);
        ASSERT_NE(window_, nullptr) << error;
        ASSERT_TRUE(WaitForFocus(window_->Handle()));
        ASSERT_EQ(DirectInput::Create(kVersion, input_), Results::Ok);
    }

    // The first device of that kind.
    std::unique_ptr<InputDevice> Make(std::uint32_t type) {
        // Stays at its default when nothing of the kind is listed; the creation below is then
        // tried with that default.
        DeviceInstance found;
        input_->EnumDevices(
            type,
            [&](const DeviceInstance& instance) {
                found = instance;
                // Ending the listing at once keeps the first match; going on would overwrite it
                // with a later one.
                return false;
            },
            EnumAttachedOnly);
        std::unique_ptr<InputDevice> device;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // Callers check the pointer themselves.
        EXPECT_EQ(input_->CreateDevice(found, device), Results::Ok);
        return device;
    }

    // The device of that kind, made ready with the program's settings and acquired.
    std::unique_ptr<InputDevice> Ready(std::uint32_t type, DataFormat format, std::uint32_t buffer) {
        std::unique_ptr<InputDevice> device = Make(type);
        if (!device) {
            return device;
        }
        // The settings come before Acquire, since an acquired device answers a change of data
        // format with Acquired.
        EXPECT_EQ(device->SetCooperativeLevel(window_.get(), kLevel), Results::Ok);
        EXPECT_EQ(device->SetDataFormat(format), Results::Ok);
        EXPECT_EQ(device->SetBufferSize(buffer), Results::Ok);
        EXPECT_EQ(device->Acquire(), Results::Ok);
        return device;
    }

    // Takes at most `room` events in one call and trims the result to the number delivered. Events
    // that did not fit stay for the next call, which the overflow test relies on.
    std::vector<DeviceObjectData> Read(InputDevice& device, std::size_t room = 32, Result* result = nullptr) {
        std::vector<DeviceObjectData> events(room);
        std::uint32_t count = 0;
        const Result read = device.GetDeviceData(events, count);
        if (result != nullptr) {
            *result = read;
        }
        events.resize(count);
        return events;
    }

    // Members are destroyed in reverse order, so the input object and the window go before the
    // server they depend on. Keep the screen first.
    ddraw::testing::XvfbScreen screen_;
    std::unique_ptr<window::GlWindow> window_;
    std::unique_ptr<DirectInput> input_;
};

// Runs without the fixture, so it has made no window when Create is called, and even the right
// version is refused.
TEST(DirectInputCreateTest, NeedsTheWindowSystemAndTheProgramsVersion) {
    std::unique_ptr<DirectInput> input;
    EXPECT_EQ(DirectInput::Create(kVersion, input), Results::NotInitialized);
    EXPECT_EQ(input, nullptr);
}

// The fixture has already created an input object under the same conditions, so the version alone
// accounts for the refusal.
TEST_F(InputDeviceTest, RefusesOtherVersions) {
    std::unique_ptr<DirectInput> other;
    EXPECT_EQ(DirectInput::Create(0x0700, other), Results::OldVersion);
    EXPECT_EQ(other, nullptr);
}

TEST_F(InputDeviceTest, ListsTheKeyboardAndTheMouseByKind) {
    struct Case {
        std::uint32_t type;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{DeviceTypeAll, {"Keyboard", "Mouse"}}, Case{DeviceTypeKeyboard, {"Keyboard"}},
                          Case{DeviceTypeMouse, {"Mouse"}}}) {
        std::vector<std::string> names;
        input_->EnumDevices(
            c.type,
            [&](const DeviceInstance& instance) {
                EXPECT_EQ(instance.size, DeviceInstance::kSize);
                // Joysticks attached to the machine running the test may be listed too. They are
                // checked for their type but left out of the names, so the expected lists hold on
                // any machine.
                if (std::string(instance.instanceName.data()) != "Keyboard" &&
                    std::string(instance.instanceName.data()) != "Mouse") {
                    EXPECT_EQ(instance.deviceType & kDeviceTypeMask, DeviceTypeJoystick);
                    return true;
                }
                // The keyboard must come before the mouse. When all kinds are listed, the first
                // name finds `names` empty and must be a keyboard, the second a mouse; when only
                // mice are listed, the first must already be a mouse.
                EXPECT_EQ(instance.deviceType & kDeviceTypeMask,
                          names.empty() && c.type != DeviceTypeMouse ? DeviceTypeKeyboard : DeviceTypeMouse);
                names.emplace_back(instance.instanceName.data());
                return true;
            },
            EnumAttachedOnly);
        EXPECT_EQ(names, c.names) << c.type;
    }
    int calls = 0;
    input_->EnumDevices(
        DeviceTypeAll,
        [&](const DeviceInstance&) {
            ++calls;
            return false;
        },
        EnumAttachedOnly);
    EXPECT_EQ(calls, 1) << "false ends the listing";

    DeviceInstance unknown;
    unknown.instanceId = 77;
    std::unique_ptr<InputDevice> device;
    EXPECT_EQ(input_->CreateDevice(unknown, device), Results::NotFound);
}

TEST_F(InputDeviceTest, SettingsMustFitTheDeviceAndComeBeforeTheAcquisition) {
    const std::unique_ptr<InputDevice> keyboard = Ready(DeviceTypeKeyboard, DataFormat::Keyboard, 32);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->Acquire(), Results::NoEffect);
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::Keyboard), Results::Acquired);
    // The device is let go here so that the cases below are judged by their arguments, not refused
    // for being acquired.
    EXPECT_EQ(keyboard->Unacquire(), Results::Ok);

    struct Case {
        const char* name;
        Result result;
        Result expected;
    };
    // The calls run while the table is built, in the order written and all on the same keyboard;
    // the loop afterwards only compares the stored results.
    const Case cases[] = {
        {"a mouse format on a keyboard", keyboard->SetDataFormat(DataFormat::MouseExtended), Results::InvalidParams},
        {"no axes on a keyboard", keyboard->SetAxisMode(AxisMode::Absolute), Results::Unsupported},
        {"exclusive and non-exclusive",
         keyboard->SetCooperativeLevel(window_.get(),
                                       CooperativeExclusive | CooperativeNonExclusive | CooperativeForeground),
         Results::InvalidParams},
        {"neither foreground nor background", keyboard->SetCooperativeLevel(window_.get(), CooperativeNonExclusive),
         Results::InvalidParams},
        {"exclusive in the background",
         keyboard->SetCooperativeLevel(window_.get(), CooperativeExclusive | CooperativeBackground),
         Results::InvalidParams},
        {"foreground without a window", keyboard->SetCooperativeLevel(nullptr, kLevel), Results::InvalidParams},
        {"non-exclusive background",
         keyboard->SetCooperativeLevel(nullptr, CooperativeNonExclusive | CooperativeBackground), Results::Ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }

    // Make instead of Ready, because the mouse must still be without a data format.
    const std::unique_ptr<InputDevice> unformatted = Make(DeviceTypeMouse);
    ASSERT_NE(unformatted, nullptr);
    EXPECT_EQ(unformatted->Acquire(), Results::InvalidParams) << "no data format yet";
    EXPECT_EQ(unformatted->SetAxisMode(AxisMode::Absolute), Results::Ok);
}

TEST_F(InputDeviceTest, KeysArriveAsEventsAndStateWithTheProgramsCodes) {
    const std::unique_ptr<InputDevice> keyboard = Ready(DeviceTypeKeyboard, DataFormat::Keyboard, 32);
    ASSERT_NE(keyboard, nullptr);
    // Six pushes leave four events: A down, keypad Enter down, F12 down and A up.
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_A, true, true);
    PushKey(SDL_SCANCODE_KP_ENTER, true);
    PushKey(SDL_SCANCODE_F12, true);
    PushKey(SDL_SCANCODE_A, false);
    PushKey(SDL_SCANCODE_UNKNOWN, true);

    // The state is read before the buffer, which shows that taking a snapshot uses up no buffered
    // events.
    KeyboardData keys{};
    ASSERT_EQ(keyboard->GetDeviceState(keys), Results::Ok);
    EXPECT_EQ(keys[0x1E], 0) << "A went up again";
    // Keypad Enter has the main Enter key's code 0x1C with the high bit added: 0x1C + 0x80 = 0x9C.
    EXPECT_EQ(keys[0x9C], kDownBit);
    EXPECT_EQ(keys[0x58], kDownBit);
    std::array<std::uint8_t, 10> wrongSize{};
    EXPECT_EQ(keyboard->GetDeviceState(wrongSize), Results::InvalidParams);

    const std::vector<DeviceObjectData> events = Read(*keyboard);
    ASSERT_EQ(events.size(), 4u) << "the repeat and the key without a code make none";
    const std::uint32_t expected[][2] = {{0x1E, kDownBit}, {0x9C, kDownBit}, {0x58, kDownBit}, {0x1E, 0}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].offset, expected[i][0]) << i;
        EXPECT_EQ(events[i].data, expected[i][1]) << i;
        EXPECT_GE(events[i].timeStamp, events[0].timeStamp) << i;
        // Sequence numbers must rise by exactly one per event, while time stamps may be equal
        // because the pushes follow each other closely.
        EXPECT_EQ(events[i].sequence, events[0].sequence + i) << i;
    }
    EXPECT_TRUE(Read(*keyboard).empty()) << "each event is read once";
}

TEST_F(InputDeviceTest, AFullBufferKeepsTheOldestEventsAndReportsTheLoss) {
    const std::unique_ptr<InputDevice> keyboard = Ready(DeviceTypeKeyboard, DataFormat::Keyboard, 2);
    ASSERT_NE(keyboard, nullptr);
    // Three presses meet a buffer of two: 1 and 2 (codes 0x02 and 0x03) are kept, and 3 (0x04) is
    // dropped.
    for (const SDL_Scancode key : {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3}) {
        PushKey(key, true);
    }
    Result result = Results::Ok;
    // Room for one event makes two reads necessary. The first reports the loss and still delivers
    // the oldest event; the second delivers the other and returns Ok, so the loss is reported
    // once.
    const std::vector<DeviceObjectData> events = Read(*keyboard, 1, &result);
    EXPECT_EQ(result, Results::BufferOverflow);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].offset, 0x02u);
    const std::vector<DeviceObjectData> rest = Read(*keyboard, 32, &result);
    EXPECT_EQ(result, Results::Ok);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].offset, 0x03u);
    KeyboardData keys{};
    keyboard->GetDeviceState(keys);
    EXPECT_EQ(keys[0x04], kDownBit) << "the state follows every key, kept or not";
}

TEST_F(InputDeviceTest, MouseButtonsAndTheWheelArriveAtTheirOffsets) {
    const std::unique_ptr<InputDevice> mouse = Ready(DeviceTypeMouse, DataFormat::MouseExtended, 32);
    ASSERT_NE(mouse, nullptr);
    // Ready leaves the mouse acquired, so it is released for the change of axis mode and then
    // acquired again.
    ASSERT_EQ(mouse->Unacquire(), Results::Ok);
    ASSERT_EQ(mouse->SetAxisMode(AxisMode::Absolute), Results::Ok);
    ASSERT_EQ(mouse->Acquire(), Results::Ok);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    for (int notch = 0; notch < 2; ++notch) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 1;
        SDL_PushEvent(&wheel);
    }
    MouseData state;
    ASSERT_EQ(mouse->GetDeviceState(std::span(reinterpret_cast<std::uint8_t*>(&state), sizeof state)), Results::Ok);
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_EQ(state.buttons[1], kDownBit);
    // Two notches in the same direction add up in the absolute position.
    EXPECT_EQ(state.z, 2 * kWheelNotch);
    const std::vector<DeviceObjectData> events = Read(*mouse);
    ASSERT_EQ(events.size(), 5u);
    // The wheel entries carry running totals, one notch and then two; the left button appears
    // twice, pressed and released.
    const std::uint32_t expected[][2] = {{MouseOffsetButton0, kDownBit},
                                         {MouseOffsetButton0 + 1, kDownBit},
                                         {MouseOffsetButton0, 0},
                                         {MouseOffsetZ, kWheelNotch},
                                         {MouseOffsetZ, 2 * kWheelNotch}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].offset, expected[i][0]) << i;
        EXPECT_EQ(events[i].data, expected[i][1]) << "absolute axes report the position: " << i;
    }
}

TEST_F(InputDeviceTest, AForegroundDeviceNeedsTheFocusAndForgetsItsStateWhenItGoes) {
    const std::unique_ptr<InputDevice> keyboard = Ready(DeviceTypeKeyboard, DataFormat::Keyboard, 32);
    ASSERT_NE(keyboard, nullptr);
    // The press is neither released nor read, so both the state and the buffer hold something to
    // forget.
    PushKey(SDL_SCANCODE_SPACE, true);

    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    // The focus is moved explicitly, as the private server runs without a window manager to do it.
    SDL_SetWindowInputFocus(other);
    ASSERT_TRUE(WaitForFocus(other));
    EXPECT_FALSE(keyboard->IsAcquired());
    KeyboardData keys{};
    EXPECT_EQ(keyboard->GetDeviceState(keys), Results::NotAcquired);
    // The other window belongs to this same program, yet the refusal is the same: what counts is
    // the focus of the window given to SetCooperativeLevel.
    EXPECT_EQ(keyboard->Acquire(), Results::OtherApplicationHasPriority);

    SDL_SetWindowInputFocus(window_->Handle());
    ASSERT_TRUE(WaitForFocus(window_->Handle()));
    // Ok rather than NoEffect shows that the returning focus did not acquire the device by itself.
    EXPECT_EQ(keyboard->Acquire(), Results::Ok);
    ASSERT_EQ(keyboard->GetDeviceState(keys), Results::Ok);
    EXPECT_EQ(keys[0x39], 0) << "the key held before the focus went is forgotten";
    // The unread press of the space bar is gone from the buffer as well.
    EXPECT_TRUE(Read(*keyboard).empty());
    SDL_DestroyWindow(other);
}

TEST(KeyCodeMapTest, KeysGetThePcScanCodes) {
    struct Case {
        SDL_Scancode key;
        std::uint8_t code;
    };
    // Keys of the extended block have the high bit set: Delete shares 0x53 with the keypad's
    // period, and 0x53 + 0x80 = 0xD3. F13 stands for the keys without a code, which give 0.
    for (const Case c :
         {Case{SDL_SCANCODE_ESCAPE, 0x01}, Case{SDL_SCANCODE_0, 0x0B}, Case{SDL_SCANCODE_Q, 0x10},
          Case{SDL_SCANCODE_M, 0x32}, Case{SDL_SCANCODE_RSHIFT, 0x36}, Case{SDL_SCANCODE_F2, 0x3C},
          Case{SDL_SCANCODE_KP_PERIOD, 0x53}, Case{SDL_SCANCODE_RCTRL, 0x9D}, Case{SDL_SCANCODE_HOME, 0xC7},
          Case{SDL_SCANCODE_DELETE, 0xD3}, Case{SDL_SCANCODE_F13, 0x00}}) {
        EXPECT_EQ(KeyCodeOfScancode(c.key), c.code) << SDL_GetScancodeName(c.key);
    }
    // Values just outside SDL's range on either side must give 0 as well, so a caller may pass a
    // scancode unchecked.
    EXPECT_EQ(KeyCodeOfScancode(-1), 0);
    EXPECT_EQ(KeyCodeOfScancode(SDL_NUM_SCANCODES), 0);
}

} // namespace
} // namespace platform::dinput
