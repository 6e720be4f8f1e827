#include "program/testmodes/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptAction::Kind;

TEST(InputScriptTest, ReadsEveryActionInStepOrder) {
    std::string error;
    const auto actions = ParseInputScript("# the menu\r\n"
                                          "at 12: release left\n"
                                          "\n"
                                          "at 10: move 640 685\n"
                                          "  at 10: press left\n"
                                          "at 20: keydown Keypad Enter\n"
                                          "at 21: keyup Return\n"
                                          "at 22: type Ridge 2\n"
                                          "at 30: capture menu_1.png\n"
                                          "at 40: close\n",
                                          error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 8u);
    const std::vector<Kind> kinds = {Kind::Move,  Kind::Press, Kind::Release, Kind::KeyDown,
                                     Kind::KeyUp, Kind::Text,  Kind::Capture, Kind::Close};
    const std::vector<std::int32_t> steps = {10, 10, 12, 20, 21, 22, 30, 40};
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        EXPECT_EQ((*actions)[index].kind, kinds[index]) << index;
        EXPECT_EQ((*actions)[index].step, steps[index]) << index;
    }
    EXPECT_EQ((*actions)[0].x, 640);
    EXPECT_EQ((*actions)[0].y, 685);
    EXPECT_EQ((*actions)[1].button, 1);
    EXPECT_EQ((*actions)[3].name, "Keypad Enter");
    EXPECT_EQ((*actions)[5].name, "Ridge 2");
    EXPECT_EQ((*actions)[6].name, "menu_1.png");
}

// A bad line names itself; captures stay plain file names in the script's folder.
TEST(InputScriptTest, RefusesBadLinesWithTheirNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case c : {
             Case{"at 1: move 10 10\nmove 1 1\n", "line 2: a line begins \"at <step>:\""},
             Case{"at 0: close\n", "line 1: a line begins \"at <step>:\""},
             Case{"at x: close\n", "line 1: a line begins \"at <step>:\""},
             Case{"at 3 close\n", "line 1: a line begins \"at <step>:\""},
             Case{"at 3: move 1024 5\n", "line 1: a move needs a point on the screen"},
             Case{"at 3: move 5\n", "line 1: a move needs a point on the screen"},
             Case{"at 3: press thumb\n", "line 1: no button \"thumb\""},
             Case{"at 3: keydown\n", "line 1: a key needs its name"},
             Case{"at 3: type \n", "line 1: a type needs its text"},
             Case{"at 3: capture ../menu.png\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: capture /tmp/menu.png\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: capture menu.bmp\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: capture .png\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: close now\n", "line 1: more than the action: \"now\""},
             Case{"at 3: jump\n", "line 1: no action \"jump\""},
         }) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

} // namespace
