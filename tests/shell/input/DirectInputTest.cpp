/*
 * Tests the input step that turns device events into typed text, button states and hot key
 * actions, without real devices. Hand-made DeviceEvents go into DirectInputClass, and the tests
 * read back its typed text and drag values, the key table and buttons of the installed InputClass,
 * and a recording console. The hot key tests skip the events: they write the key state directly,
 * run one step and look at shared globals and a recording neighbour object. Many keys act on a
 * change since the step before, so the order of steps matters and an empty step serves as a
 * release.
 */
#include "gamedata/AIOptionsC.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/input/ConsoleInput.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/UnitSelection.h"
#include "util/GameClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

constexpr std::uint32_t kDown = DirectInputClass::kPressedBit;

// Only the first two fields are filled: the key and its state. A release is the same event without
// the pressed bit.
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
    // The members are built in declaration order: input_, then the install that makes it the
    // shared inputClass, then devices_. Destruction runs the other way, so input_ outlives its
    // install.
    DirectInputTest() : install_(inputClass, input_) { input_.Initialize(); }

    // Returns the whole text gathered so far, not just what these events added, so a test clears
    // the buffer when it wants to start afresh.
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
    // Key1 + 4 is the 5 key: it types 5 on its own and a percent sign with shift.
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
        // Text and shift state live on between cases. The shift case sends no release, so the
        // reset keeps its state out of the cases after it.
        devices_.typedText.ClearText();
        devices_.shiftDown = false;
        EXPECT_EQ(Typed(c.events), c.typed) << c.name;
    }
    EXPECT_TRUE(input_.Keyboard()->IsKeyDown(KeyA)) << "the events reach the key table";
}

TEST_F(DirectInputTest, TheBufferHoldsAtMost1022Characters) {
    // Presses without releases in between still type one character each, so only the buffer's
    // limit can stop the text short of 1100.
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
    // F2 hands the console no character at all, while the left arrow hands it a zero, so exactly
    // one is recorded.
    Typed(Strokes({KeyF2}));
    Typed({Key(KeyLeft, true)});
    EXPECT_EQ(console.characters, std::string(1, '\0')) << "the console still sees a key without a character";
    // The line is gathered over two reads: a and s, then d with Enter and a further a. TakeLine
    // returns the text without its line feed.
    Typed(Strokes({KeyA, KeyA + 1}));
    Typed(Strokes({KeyA + 2, KeyEnter, KeyA}));
    std::string line;
    ASSERT_TRUE(devices_.typedText.TakeLine(line));
    EXPECT_EQ(line, "asd");
    EXPECT_EQ(devices_.typedText.Text(), "a") << "what follows the line feed waits for the next line";
    EXPECT_FALSE(devices_.typedText.TakeLine(line));

    devices_.typedText.ClearText();
    // Ninety characters are gathered in three reads before Enter ends them; the taken line is cut
    // to the console's line length.
    Typed(std::vector<DeviceEvent>(30, Key(KeyA, true)));
    Typed(std::vector<DeviceEvent>(30, Key(KeyA, true)));
    Typed(std::vector<DeviceEvent>(30, Key(KeyA, true)));
    Typed({Key(KeyEnter, true)});
    ASSERT_TRUE(devices_.typedText.TakeLine(line));
    EXPECT_EQ(line.size(), TypedTextBuffer::kConsoleLineLength);
}

TEST_F(DirectInputTest, TheShownConsoleRunsALineOnceInTheStepItsEnterArrives) {
    RecordingConsole console;
    QN_Util::ScopedInstall consoleInstall(consoleInput, console);
    // The key codes of F and S.
    constexpr std::int32_t kKeyF = 0x21;
    constexpr std::int32_t kKeyS = 0x1F;
    // The bits are set beforehand to show that a failed read clears them rather than leaving old
    // keys held.
    devices_.keyState.fill(DirectInputClass::kPressedBit);
    for (const std::vector<DeviceEvent>& step :
         {Strokes({kKeyF}), Strokes({KeyP}), Strokes({kKeyS}), std::vector<DeviceEvent>{}}) {
        devices_.ApplyKeyEvents(step);
        EXPECT_FALSE(devices_.ReadKeyboard()) << "no keyboard to read";
        EXPECT_TRUE(console.lines.empty());
    }
    EXPECT_EQ(devices_.keyState[KeyA], 0) << "an unread keyboard's keys count as up";
    // The Enter completes f, p, s from the earlier steps. The second ReadKeyboard finds no line
    // feed left, so the line runs once.
    devices_.ApplyKeyEvents(Strokes({KeyEnter, KeyA}));
    devices_.ReadKeyboard();
    devices_.ReadKeyboard();
    EXPECT_EQ(console.lines, std::vector<std::string>{"fps"});
    EXPECT_EQ(devices_.typedText.Text(), "a");
}

TEST_F(DirectInputTest, TheSecondButtonRestartsTheDragSmoothing) {
    const WindowArea window{0, 0, 1024, 768};
    // The press stores the pointer position of that moment, x 500, as the start of the drag.
    // Moving to 486 is 14 pixels to the left, and a seventh of that is 2.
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

    // The pointer jumps from 486 to the left edge, so the smoothed value drops from 2 to 0. Row
    // 767 is the window's last, yet it is pulled up to 764: the clamp keeps a margin.
    devices_.mouse.mouseX = 0;
    devices_.mouse.mouseY = 767;
    devices_.SmoothDrag(window);
    EXPECT_FLOAT_EQ(devices_.smoothedDX, 0.0f) << "a jump of 300 pixels or more is no movement";
    EXPECT_EQ(devices_.mouse.mouseY, 764) << "kept inside the window";
    EXPECT_EQ(devices_.CountButtonPresses(1), 1);
    EXPECT_EQ(devices_.CountButtonPresses(0), 0);
}

DeviceEvent Button(std::int32_t button, bool pressed) {
    return DeviceEvent{DirectInputClass::kFirstButtonOffset + static_cast<std::uint32_t>(button), pressed ? kDown : 0u,
                       0, 0, 0};
}

// What the steps see of the first two buttons, read after read: "d" down, "u" up, one letter per button.
std::vector<std::string> StepsSeen(DirectInputClass& devices,
                                   const std::vector<std::pair<std::vector<DeviceEvent>, std::string>>& reads) {
    std::vector<std::string> seen;
    for (const auto& [events, immediate] : reads) {
        ButtonTransitions::Buttons state{};
        for (std::size_t button = 0; button < immediate.size(); ++button) {
            state[button] = immediate[button] == 'd' ? MouseState::kDownBit : 0;
        }
        // Reads without events count too: each call lets the buttons show their next waiting
        // transition.
        devices.ApplyMouseRead(events, state);
        seen.push_back({devices.IsMouseButtonDown(0) ? 'd' : 'u', devices.IsMouseButtonDown(1) ? 'd' : 'u'});
    }
    return seen;
}

TEST_F(DirectInputTest, EachButtonTransitionOfAReadShowsForAStepOfItsOwn) {
    struct Case {
        const char* name;
        // Each read's events and the device's state after them.
        std::vector<std::pair<std::vector<DeviceEvent>, std::string>> reads;
        std::vector<std::string> seen;
    };
    const std::vector<DeviceEvent> none;
    // The buttons advance independently. In the double click, button 0 goes through down, up,
    // down, up while button 1 has only its press, so the steps show dd, ud, dd, ud. With nothing
    // waiting, a step shows the device's state.
    const Case cases[] = {
        {"a press held over two reads, then released",
         {{{Button(0, true)}, "du"}, {none, "du"}, {{Button(0, false)}, "uu"}, {none, "uu"}},
         {"du", "du", "uu", "uu"}},
        {"an instant click: pressed and released within one read",
         {{{Button(0, true), Button(0, false)}, "uu"}, {none, "uu"}, {none, "uu"}},
         {"du", "uu", "uu"}},
        {"a double click within one read, the second button pressed meanwhile",
         {{{Button(0, true), Button(0, false), Button(1, true), Button(0, true), Button(0, false)}, "ud"},
          {none, "ud"},
          {none, "ud"},
          {none, "ud"},
          {none, "ud"}},
         {"dd", "ud", "dd", "ud", "ud"}},
        {"a quick release and press while held",
         {{{Button(0, true)}, "du"}, {{Button(0, false), Button(0, true)}, "du"}, {none, "du"}},
         {"du", "uu", "du"}},
        {"without events the device's state holds", {{none, "dd"}, {none, "uu"}}, {"dd", "uu"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh object, so transitions still waiting from one case cannot show in
        // the next.
        DirectInputClass devices;
        EXPECT_EQ(StepsSeen(devices, c.reads), c.seen) << c.name;
    }
    // A flood of clicks in every read lags no further than the queue's length behind the device.
    std::vector<DeviceEvent> clicks;
    for (std::int32_t click = 0; click < DirectInputClass::kEventBufferSize / 2; ++click) {
        clicks.push_back(Button(0, true));
        clicks.push_back(Button(0, false));
    }
    // Each read brings a buffer's worth of clicks, a press and a release apiece, far more than the
    // steps can show one by one.
    for (std::size_t read = 0; read < 4 * ButtonTransitions::kMostWaiting; ++read) {
        StepsSeen(devices_, {{clicks, "uu"}});
    }
    const std::vector<std::string> drained =
        StepsSeen(devices_, std::vector(ButtonTransitions::kMostWaiting + 2, std::pair{none, std::string("uu")}));
    // After kMostWaiting quiet reads nothing may be waiting, so the two reads beyond them must
    // show both buttons up. The parentheses matter: braces would build a vector of two iterators.
    EXPECT_EQ(std::vector(drained.end() - 2, drained.end()), (std::vector<std::string>{"uu", "uu"}));
}

TEST_F(DirectInputTest, AStepTakesTheWindowsCharacterMessagesIntoTheKeyTable) {
    // The backspace arrives as a character and stays in the key table's text, unlike in typedText,
    // where it removes the last one. Poll takes the shared string once and empties it.
    TypedCharacters = u"ab\b";
    devices_.Poll(0.035f);
    EXPECT_EQ(input_.Keyboard()->GetText(), QN_Util::String(u"ab\b"));
    EXPECT_TRUE(TypedCharacters.empty());
    EXPECT_FALSE(devices_.Initialize()) << "no window system in a unit test: no input object";
    EXPECT_EQ(devices_.directInput, nullptr);
}

// The neighbours the hot keys reach: brightness, chat, the orders menu, the battle's cycling and the selection.
class HotKeyNeighbours : public EnvironmentServices,
                         public ScreenServices,
                         public BattleServices,
                         public UnitSelection,
                         public QN_Util::GameClock {
public:
    void SetGamma(float value) override { gammaSet.push_back(value); }
    bool ChatTyping() const override { return chatTyping; }
    void OpenOrdersMenu() override { ++ordersMenuOpened; }
    DebugCycling* Cycling() override { return battle ? &cycling : nullptr; }
    std::int32_t SoldierCount() const override { return 3; }
    std::int32_t TeamCount() const override { return 2; }
    std::int32_t GroupCount() const override { return 2; }
    // Soldiers, teams and groups get separate numbers, from 0, 10 and 20, so a selected pointer
    // tells which lookup it came from. Team 1 has no soldier, which covers the empty team.
    Soldier* SoldierAt(std::int32_t index) override { return Fake(index); }
    Soldier* FirstSoldierOfTeam(std::int32_t team) override { return team == 1 ? nullptr : Fake(10 + team); }
    Soldier* FirstSoldierOfGroup(std::int32_t group) override { return Fake(20 + group); }
    // As the input routing does: a selection ends the cycling it did not make.
    void SetGroup(Soldier* soldier) override {
        selected.push_back(soldier);
        // Only the first index that is not inactive is reset. An index written before SetGroup
        // would end as kNone, so a hot key's new index has to be written after the selection.
        for (std::int32_t* index : {&cycling.soldierIndex, &cycling.teamIndex, &cycling.groupIndex}) {
            if (*index != DebugCycling::kInactive) {
                *index = DebugCycling::kNone;
                return;
            }
        }
    }
    std::int32_t GameClockMilliseconds() const override { return clock; }

    // Stands for the soldier of that number.
    static Soldier* Fake(std::int32_t number) { return reinterpret_cast<Soldier*>(std::uintptr_t{0x1000} + number); }

    std::vector<float> gammaSet;
    bool chatTyping = false;
    bool battle = true;
    int ordersMenuOpened = 0;
    DebugCycling cycling;
    // These pointers serve for comparison and must not be dereferenced: no Soldier lies behind
    // them.
    std::vector<Soldier*> selected;
    std::int32_t clock = 0;
};

class HotKeyTest : public DirectInputTest {
protected:
    static constexpr float kStep = 0.035f;

    HotKeyTest()
        : environment_(environmentServices, neighbours_), screens_(screenServices, neighbours_),
          battle_(battleServices, neighbours_), selection_(unitSelection, neighbours_),
          clock_(QN_Util::gameClock, neighbours_), options_(new QN_AI::AIOptionsC()),
          optionsInstall_(QN_AI::TheOptions, *options_) {
        // These are program-wide globals, so they are set afresh for each test; otherwise a result
        // would depend on which tests ran before. LastCycleTime at 0 lets the first cycling step,
        // at clock 1000, pass the guard.
        ScreenState = kBattleScreen;
        DeveloperMode = false;
        ShowAllMarkersHeld = false;
        DetailDistanceSquared = 225.0f;
        RevealAll = false;
        AiEnabled = true;
        ConsoleShown = false;
        DebugOverlayShown = false;
        DebugOverlayHighlight = 0;
        LastCycleTime = 0;
    }
    ~HotKeyTest() override {
        DeveloperMode = false;
        ScreenState = 0;
    }

    // One step with exactly these keys held.
    void Hold(std::initializer_list<std::int32_t> keys) {
        // Clearing first makes a key missing from the list a released one. Two calls with the same
        // key are therefore one press held for two steps, and a new press needs a call without
        // that key in between.
        devices_.keyState.fill(0);
        for (std::int32_t key : keys) {
            devices_.keyState[static_cast<std::size_t>(key)] = DirectInputClass::kPressedBit;
        }
        devices_.HandleHotKeys(kStep);
    }

    HotKeyNeighbours neighbours_;
    QN_Util::ScopedInstall<decltype(environmentServices)> environment_;
    QN_Util::ScopedInstall<decltype(screenServices)> screens_;
    QN_Util::ScopedInstall<decltype(battleServices)> battle_;
    QN_Util::ScopedInstall<decltype(unitSelection)> selection_;
    QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> clock_;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_;
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> optionsInstall_;
};

TEST_F(HotKeyTest, BrightnessKeysActWhileHeldOnEveryScreenButNotWhileChatting) {
    struct Case {
        const char* name;
        std::int32_t key;
        bool chatTyping;
        std::vector<float> gammaSet;
    };
    // The comparison below is exact, so the expected levels are built from the same rate and step
    // time.
    const float down = 0.5f - DirectInputClass::kGammaRate * kStep;
    const float up = 0.5f + DirectInputClass::kGammaRate * kStep;
    const Case cases[] = {
        {"minus", KeyMinus, false, {down, down}},   {"keypad minus", KeyPadMinus, false, {down, down}},
        {"equals", KeyEquals, false, {up, up}},     {"keypad plus", KeyPadPlus, false, {up, up}},
        {"not while chatting", KeyMinus, true, {}},
    };
    ScreenState = 0;
    for (const Case& c : cases) {
        neighbours_.gammaSet.clear();
        neighbours_.chatTyping = c.chatTyping;
        // Two steps with no release between them must give two settings; a key acting once per
        // press would give one.
        Hold({c.key});
        Hold({c.key});
        EXPECT_EQ(neighbours_.gammaSet, c.gammaSet) << c.name << ": the stand-in keeps no new level";
    }
}

TEST_F(HotKeyTest, BattleKeysActOncePerPressAndDeveloperKeysOnlyInDeveloperMode) {
    Hold({KeyL});
    EXPECT_EQ(DetailDistanceSquared, kDetailFar);
    Hold({KeyL});
    EXPECT_EQ(DetailDistanceSquared, kDetailFar) << "held, not pressed again";
    // The step without keys ends the press; only then does L count again and switch the detail
    // from far to near.
    Hold({});
    Hold({KeyL});
    EXPECT_EQ(DetailDistanceSquared, kDetailNear);

    Hold({KeySpace});
    EXPECT_TRUE(ShowAllMarkersHeld);
    Hold({KeySpace});
    EXPECT_TRUE(ShowAllMarkersHeld) << "from the press until the release";
    Hold({});
    EXPECT_FALSE(ShowAllMarkersHeld);
    neighbours_.chatTyping = true;
    Hold({KeySpace});
    EXPECT_FALSE(ShowAllMarkersHeld) << "a press while chatting is ignored";
    neighbours_.chatTyping = false;
    Hold({});

    Hold({KeyApostrophe, KeyF12, KeyF2, KeySemicolon});
    EXPECT_FALSE(RevealAll || !AiEnabled || ConsoleShown || DebugOverlayShown) << "no developer mode";
    // Without this release the same keys held in the next step would not count as new presses.
    Hold({});

    DeveloperMode = true;
    devices_.typedText.AddChar('x');
    // Key1 + 4 and Key1 + 2 are the digits 5 and 3, so the highlight becomes 3 although 5 is
    // listed first.
    Hold({KeyApostrophe, KeyF12, KeyF2, KeySemicolon, Key1 + 4, Key1 + 2});
    EXPECT_TRUE(RevealAll);
    EXPECT_FALSE(AiEnabled);
    EXPECT_TRUE(ConsoleShown);
    EXPECT_TRUE(devices_.typedText.Text().empty()) << "F2 empties the typed text";
    EXPECT_TRUE(DebugOverlayShown);
    EXPECT_EQ(DebugOverlayHighlight, 3) << "the lowest digit held";
    Hold({});

    // The four switches were turned by their first press above. Now F12 and F2 turn back, while
    // the apostrophe and semicolon are ignored and leave their values as they were.
    neighbours_.chatTyping = true;
    Hold({KeyApostrophe, KeyF12, KeyF2, KeySemicolon});
    EXPECT_TRUE(RevealAll) << "not while chatting";
    EXPECT_TRUE(DebugOverlayShown) << "not while chatting";
    EXPECT_TRUE(AiEnabled) << "also while chatting";
    EXPECT_FALSE(ConsoleShown) << "also while chatting";
    Hold({});

    ScreenState = 0;
    neighbours_.chatTyping = false;
    Hold({KeyL, KeyApostrophe});
    EXPECT_EQ(DetailDistanceSquared, kDetailNear) << "only on the battle screen";
    EXPECT_TRUE(RevealAll);
}

TEST_F(HotKeyTest, CyclingKeysStepThroughTheBattleBehindTheGuard) {
    DeveloperMode = true;
    using Cycling = BattleServices::DebugCycling;
    Cycling& cycling = neighbours_.cycling;
    neighbours_.clock = 1000;
    Hold({KeyLeftShift, KeyLeftControl, KeyF7});
    EXPECT_EQ(cycling.mode, 0);
    EXPECT_EQ(cycling.soldierIndex, 1) << "an inactive index counts as 0";
    EXPECT_EQ(cycling.teamIndex, Cycling::kInactive);
    EXPECT_EQ(neighbours_.selected, std::vector<Soldier*>{HotKeyNeighbours::Fake(1)});
    EXPECT_EQ(LastCycleTime, 1000);

    // Exactly 500 ms have passed, which is still too early; 501 is enough. The keys stay held all
    // along, so time and not a new press allows the next step.
    neighbours_.clock = 1500;
    Hold({KeyLeftShift, KeyLeftControl, KeyF7});
    EXPECT_EQ(cycling.soldierIndex, 1) << "the guard holds for 500 ms";
    struct Step {
        std::int32_t clock;
        std::int32_t index;
    };
    // Each clock lies 501 ms after the step before it. With three soldiers the index runs 2, 0, 1,
    // and the right-hand Shift and Ctrl work like the left ones.
    for (const Step step : {Step{1501, 2}, Step{2002, 0}, Step{2503, 1}}) {
        neighbours_.clock = step.clock;
        Hold({KeyRightShift, KeyRightControl, KeyF7});
        EXPECT_EQ(cycling.soldierIndex, step.index) << "wraps at the soldier count: " << step.clock;
    }
    EXPECT_EQ(neighbours_.selected.back(), HotKeyNeighbours::Fake(1));

    neighbours_.clock = 5000;
    Hold({KeyLeftShift, KeyF8});
    EXPECT_EQ(cycling.mode, 1);
    EXPECT_EQ(cycling.teamIndex, Cycling::kNone) << "without Ctrl the cycling names none";
    EXPECT_EQ(cycling.soldierIndex, Cycling::kInactive);
    EXPECT_EQ(LastCycleTime, 2503) << "only a Ctrl step renews the guard";
    const std::size_t selections = neighbours_.selected.size();
    // The clock is still 5000, which passes because LastCycleTime stayed at 2503. The index moves
    // on to team 1 even though no soldier is found there, so the next step wraps to team 0 instead
    // of getting stuck.
    Hold({KeyLeftShift, KeyLeftControl, KeyF8});
    EXPECT_EQ(cycling.teamIndex, 1) << "a negative index counts as 0";
    EXPECT_EQ(neighbours_.selected.size(), selections) << "no soldier has team 1: nothing selected";
    neighbours_.clock = 6000;
    Hold({KeyLeftShift, KeyLeftControl, KeyF8});
    EXPECT_EQ(cycling.teamIndex, 0);
    EXPECT_EQ(neighbours_.selected.back(), HotKeyNeighbours::Fake(10));

    neighbours_.clock = 7000;
    Hold({KeyLeftShift, KeyLeftControl, KeyF9, KeyF7});
    EXPECT_EQ(cycling.mode, 0) << "F7 is tested before F9";
    neighbours_.clock = 8000;
    options_->showOrdersMenu = true;
    // Both steps run at clock 8000, so no waiting time applies between two openings of the menu.
    Hold({KeyLeftShift, KeyJ, KeyF9});
    Hold({KeyLeftShift, KeyJ, KeyF9});
    EXPECT_EQ(neighbours_.ordersMenuOpened, 2) << "opened again at every step while held";
    EXPECT_EQ(cycling.mode, 0) << "Shift+J comes first";
    options_->showOrdersMenu = false;
    Hold({KeyLeftShift, KeyJ, KeyF9});
    EXPECT_EQ(cycling.mode, 2);

    neighbours_.clock = 9000;
    Hold({KeyLeftControl, KeyF7});
    EXPECT_EQ(cycling.mode, 2) << "Shift opens the guard";
    // Cycling() now returns null, but the test reads the cycling object directly, so a stray write
    // to it would still show as a changed mode.
    neighbours_.battle = false;
    Hold({KeyLeftShift, KeyLeftControl, KeyF7});
    DeveloperMode = false;
    Hold({KeyLeftShift, KeyLeftControl, KeyF7});
    EXPECT_EQ(cycling.mode, 2) << "no battle, then no developer mode";
}

} // namespace
} // namespace shell
