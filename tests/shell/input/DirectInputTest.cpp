#include "shell/input/ConsoleInput.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

constexpr std::uint32_t kDown = DirectInputClass::kPressedBit;

DeviceEvent Key(std::int32_t key, bool pressed) {
    return DeviceEvent{static_cast<std::uint32_t>(key), pressed ? kDown : 0u, 0, 0, 0};
}

// Each key pressed and released in turn.
std::vector<DeviceEvent> Strokes(std::initializer_list<std::int32_t> keys) {
    std::vector<DeviceEvent> events;
    for (std::int32_t key : keys) {
        events.push_back(Key(key, true));
        events.push_back(Key(key, false));
    }
    return events;
}

// A shown console that records what it is handed.
class RecordingConsole : public ConsoleInput {
public:
    bool IsShown() const override { return true; }
    void OnChar(char character) override { characters.push_back(character); }
    void ExecuteLine(const std::string& line) override { lines.push_back(line); }
    std::string characters;
    std::vector<std::string> lines;
};

class DirectInputTest : public testing::Test {
protected:
    DirectInputTest() : install_(inputClass, input_) { input_.Initialize(); }

    std::string Typed(std::vector<DeviceEvent> events) {
        devices_.ApplyKeyEvents(events);
        return devices_.typedText.Text();
    }

    InputClass input_;
    QN_Util::ScopedInstall<decltype(inputClass)> install_;
    DirectInputClass devices_;
};

TEST_F(DirectInputTest, KeysTypeTheirCharactersWithAndWithoutShift) {
    struct Case {
        const char* name;
        std::vector<DeviceEvent> events;
        const char* typed;
    };
    const Case cases[] = {
        {"letters and digits", Strokes({KeyA, KeyQ, KeyM, Key1, Key0, KeyPad7}), "aqm107"},
        {"shift held", {Key(KeyLeftShift, true), Key(Key1 + 4, true), Key(KeyA, true), Key(KeySlash, true)}, "%A?"},
        {"shift released before the next key",
         {Key(KeyRightShift, true), Key(Key1 + 4, true), Key(KeyRightShift, false), Key(Key1 + 4, true)},
         "%5"},
        {"backspace removes the last", Strokes({KeyA, KeyJ, KeyBackspace}), "a"},
        {"keys without a character store nothing", Strokes({KeyA, KeyF7, KeyLeft, KeyL}), "al"},
        {"F2 types nothing", Strokes({KeyF2}), ""},
    };
    for (const Case& c : cases) {
        devices_.typedText.ClearText();
        devices_.shiftDown = false;
        EXPECT_EQ(Typed(c.events), c.typed) << c.name;
    }
    EXPECT_TRUE(input_.Keyboard()->IsKeyDown(KeyA)) << "the events reach the key table";
}

TEST_F(DirectInputTest, TheBufferHoldsAtMost1022Characters) {
    std::vector<DeviceEvent> events(1100, Key(KeyA, true));
    for (std::size_t start = 0; start < events.size(); start += DirectInputClass::kEventBufferSize) {
        const std::size_t count = std::min<std::size_t>(DirectInputClass::kEventBufferSize, events.size() - start);
        devices_.ApplyKeyEvents(std::span(events).subspan(start, count));
    }
    EXPECT_EQ(devices_.typedText.Text().size(), TypedTextBuffer::kCapacity);
}

TEST_F(DirectInputTest, LinesAreTakenOneAtATimeAndCutForTheConsole) {
    RecordingConsole console;
    QN_Util::ScopedInstall consoleInstall(consoleInput, console);
    Typed(Strokes({KeyF2}));
    Typed({Key(KeyLeft, true)});
    EXPECT_EQ(console.characters, std::string(1, '\0')) << "the console still sees a key without a character";
    Typed(Strokes({KeyA, KeyA + 1}));
    Typed(Strokes({KeyA + 2, KeyEnter, KeyA}));
    std::string line;
    ASSERT_TRUE(devices_.typedText.TakeLine(line));
    EXPECT_EQ(line, "asd");
    EXPECT_EQ(devices_.typedText.Text(), "a") << "what follows the line feed waits for the next line";
    EXPECT_FALSE(devices_.typedText.TakeLine(line));

    devices_.typedText.ClearText();
    Typed(std::vector<DeviceEvent>(30, Key(KeyA, true)));
    Typed(std::vector<DeviceEvent>(30, Key(KeyA, true)));
    Typed(std::vector<DeviceEvent>(30, Key(KeyA, true)));
    Typed({Key(KeyEnter, true)});
    ASSERT_TRUE(devices_.typedText.TakeLine(line));
    EXPECT_EQ(line.size(), TypedTextBuffer::kConsoleLineLength);
}

TEST_F(DirectInputTest, TheSecondButtonRestartsTheDragSmoothing) {
    const WindowArea window{0, 0, 1024, 768};
    devices_.mouse.mouseX = 500;
    devices_.mouse.mouseY = 400;
    const DeviceEvent press{DirectInputClass::kFirstButtonOffset + 1, kDown, 0, 0, 0};
    devices_.ApplyMouseEvents(std::span(&press, 1));
    EXPECT_TRUE(input_.Buttons()->WasPressed(1));
    EXPECT_EQ(input_.Buttons()->buttons[1].pressX, 500);
    devices_.mouse.mouseX = 486;
    devices_.SmoothDrag(window);
    EXPECT_FLOAT_EQ(devices_.smoothedDX, 2.0f) << "a seventh of the move since the press, positive to the left";
    EXPECT_FLOAT_EQ(devices_.smoothedDY, 0.0f);

    devices_.mouse.mouseX = 0;
    devices_.mouse.mouseY = 767;
    devices_.SmoothDrag(window);
    EXPECT_FLOAT_EQ(devices_.smoothedDX, 0.0f) << "a jump of 300 pixels or more is no movement";
    EXPECT_EQ(devices_.mouse.mouseY, 764) << "kept inside the window";
    EXPECT_EQ(devices_.CountButtonPresses(1), 1);
    EXPECT_EQ(devices_.CountButtonPresses(0), 0);
}

} // namespace
} // namespace shell
