/*
 * Checks that MouseCursorClass::Update moves its picture to the position held by the installed
 * MouseState and marks it for redrawing.
 */
#include "shell/input/DirectInputClass.h"
#include "shell/input/MouseCursorClass.h"
#include "shell/input/MouseState.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(MouseCursorTest, ThePictureFollowsTheMouseReadEarlierInTheStep) {
    static_assert(DirectInputClass::kPriority < MouseCursorClass::kUpdatePriority, "the devices update first");
    MouseState mouse;
    const QN_Util::ScopedInstall install(mouseState, mouse);
    MouseCursorClass cursor;
    EXPECT_TRUE(cursor.hidden);
    ASSERT_TRUE(cursor.picture);
    EXPECT_FALSE(cursor.picture->loaded) << "no cursor picture here, and the cursor does without";
    EXPECT_EQ(cursor.width, 0);
    mouse.mouseX = 100;
    mouse.mouseY = 200;
    // Cleared first, so that the flag found set below can only come from Update.
    cursor.picture->dirty = false;
    cursor.Update(0.035f);
    // With no picture loaded the width is 0, so right equals left: 100 + 0 = 100.
    EXPECT_EQ(cursor.picture->destination, (QN_Util::BitmapRect{100, 200, 100, 200}));
    EXPECT_TRUE(cursor.picture->dirty);
}

} // namespace
} // namespace shell
