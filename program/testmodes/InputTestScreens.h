#pragma once

#include "program/GameProgram.h"
#include "shell/widgets/Button.h"
#include "shell/widgets/Radio.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/GameWindowClass.h"
#include "util/RefPtr.h"

#include <string>

// Windows for the end-to-end test of the window stack, the widgets and the input devices (TAVO_TEST_SCREEN). Their
// pictures are the test's own files ("inputtest_*.bmp"); what they see goes to the debug log as "InputTest: " lines.
namespace inputtest {

// A window with a name, a picture over a fixed rectangle, and a fade from black when it loads.
class TestWindow : public shell::GameWindowClass {
public:
    TestWindow(const char* name, std::uint32_t windowFlags, const char* pictureName, QN_Util::BitmapRect pictureRect);

    void Load() override;
    void Update(float step) override;

    const char* name;

protected:
    // The window's widgets, made at each load.
    virtual void MakeGadgets() {}
    // A push button of the test's three pictures.
    QN_UI::Button* MakeButton(const QN_Util::BitmapRect& rectangle);
    // Closes every window, then opens this one.
    static void SwitchTo(shell::GameWindowClass& window);
    // Opens the window and logs the stack, top first.
    static void OpenAndLog(shell::GameWindowClass& window);

private:
    const char* pictureName_;
    QN_Util::BitmapRect pictureRect_;
    bool fadeLogged_ = false;
};

// The first screen: buttons to the second screen, the pop-up and the top-most panel, a switch, a radio group and
// a text field.
class FirstScreen : public TestWindow {
public:
    FirstScreen();
    void Update(float step) override;

private:
    void MakeGadgets() override;

    QN_Util::RefPtr<QN_UI::Button> next_;
    QN_Util::RefPtr<QN_UI::Button> popUp_;
    QN_Util::RefPtr<QN_UI::Button> panel_;
    QN_Util::RefPtr<QN_UI::Switch> switch_;
    QN_Util::RefPtr<QN_UI::Radio> radio_;
    QN_Util::RefPtr<QN_UI::TextEdit> text_;
    std::int32_t switchState_ = 0;
    std::int32_t radioState_ = 0;
    std::string typed_;
};

// The second screen, with a button back to the first.
class SecondScreen : public TestWindow {
public:
    SecondScreen();
    void Update(float step) override;

private:
    void MakeGadgets() override;

    QN_Util::RefPtr<QN_UI::Button> back_;
};

// A pop-up or a panel with a button that closes it.
class ClosingWindow : public TestWindow {
public:
    ClosingWindow(const char* name, std::uint32_t windowFlags, const char* pictureName, QN_Util::BitmapRect pictureRect,
                  QN_Util::BitmapRect closeRect);
    void Update(float step) override;

private:
    void MakeGadgets() override;

    QN_Util::BitmapRect closeRect_;
    QN_Util::RefPtr<QN_UI::Button> close_;
};

// The window stack opens the first test screen instead of the intro.
void EnterInputTestScreens(ProgramSetup& setup, const char* value);

} // namespace inputtest
