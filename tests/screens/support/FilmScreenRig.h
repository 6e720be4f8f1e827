#pragma once

#include "shell/input/DirectInputClass.h"
#include "shell/windows/GameWindowClass.h"
#include "shell/windows/WindowStackNode.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/OwnRenderTarget.h"
#include "util/2d/Video.h"
#include "util/Installed.h"

namespace screens::test {

// A film screen on a screen-sized target of the test device, in a folder of its own with a "Videos" folder for its
// films and a keyboard and mouse the test presses: every pass runs the stack and draws the screen, as the film
// decodes while the screen renders.
class FilmScreenRig {
public:
    explicit FilmScreenRig(shell::GameWindowClass& screen) : screen_(screen) { QN_Util::SetVideoFolder("Videos\\"); }
    ~FilmScreenRig() { QN_Util::SetVideoFolder(""); }
    FilmScreenRig(const FilmScreenRig&) = delete;
    FilmScreenRig& operator=(const FilmScreenRig&) = delete;

    void Pass() {
        rig.Pass();
        target.Render([this] {
            if (screen_.visible) {
                screen_.Render();
            }
        });
    }
    // The seconds of passes until the window is on top; -1 after a minute.
    float SecondsUntilOnTop(const shell::GameWindowClass& window) {
        for (int pass = 1; pass < 1800; ++pass) {
            Pass();
            if (shell::GetTopWindowNode()->window == &window) {
                return static_cast<float>(pass) * ScreenRig::kStep;
            }
        }
        return -1.0f;
    }

    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inFolder{folder.Path()};
    shell::DirectInputClass input;
    QN_Util::ScopedInstall<decltype(shell::directInputClass)> installInput{shell::directInputClass, input};
    util2dtest::OwnRenderTarget target{1024, 768};
    ScreenRig rig;

private:
    shell::GameWindowClass& screen_;
};

} // namespace screens::test
