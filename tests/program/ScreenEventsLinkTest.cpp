#include "program/ScreenEventsLink.h"
#include "screens/ClientCancel.h"
#include "screens/StaticScreens.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Box = screens::MessageBoxScreen;

class ScreenEventsLinkTest : public testing::Test {
protected:
    void TearDown() override { stack.ShutDown(); }

    shell::InterfaceControllerClass stack;
    const QN_Util::ScopedInstall<decltype(shell::interfaceController)> installStack{shell::interfaceController, stack};
    ScreenEventsLink link;
};

// The network's notices open the game's message box, their action on its one button: OK ends the session through
// the cancel dispatcher, the waiting box's Cancel posts the local cancel; a close and a show in one step leave the
// second notice standing.
TEST_F(ScreenEventsLinkTest, NoticesOpenTheMessageBoxWithTheirActionOnItsButton) {
    const struct {
        std::int32_t kind;
        QN_Net::NoticeAction action;
        Box::Callback ok;
        Box::Callback cancel;
    } cases[] = {
        {QN_Net::NetScreens::kOkBox, QN_Net::NoticeAction::DispatchClientCanceled, &screens::DispatchClientCanceled,
         nullptr},
        {QN_Net::NetScreens::kCancelBox, QN_Net::NoticeAction::PostClientCanceled, nullptr,
         &screens::PostClientCanceled},
        {QN_Net::NetScreens::kPlainBox, QN_Net::NoticeAction::None, nullptr, nullptr},
    };
    for (const auto& test : cases) {
        const std::string what = "kind " + std::to_string(test.kind);
        link.ShowMessageBox("First", Box::kPlain, QN_Net::NoticeAction::None);
        link.CloseMessageBox();
        link.ShowMessageBox("Notice", test.kind, test.action);
        stack.Update(0.035f);
        ASSERT_TRUE(screens::messageBoxScreen.IsShown()) << what;
        EXPECT_EQ(std::string(screens::messageBoxScreen.text.ToChars()), "Notice") << what;
        EXPECT_EQ(screens::messageBoxScreen.kind, test.kind) << what;
        EXPECT_EQ(screens::messageBoxScreen.okCallback, test.ok) << what;
        EXPECT_EQ(screens::messageBoxScreen.cancelCallback, test.cancel) << what;
        stack.CloseAll();
    }
}

// The end of a wait closes the waiting box, never a notice that waits for the player's answer: the start of a battle
// left alone must not take away the news that the other machine is gone.
TEST_F(ScreenEventsLinkTest, TheEndOfAWaitClosesOnlyABoxWithoutAButton) {
    const struct {
        std::int32_t kind;
        bool staysShown;
    } cases[] = {
        {QN_Net::NetScreens::kPlainBox, false},
        {QN_Net::NetScreens::kOkBox, true},
        {QN_Net::NetScreens::kCancelBox, true},
    };
    for (const auto& test : cases) {
        link.ShowMessageBox("Box", test.kind, QN_Net::NoticeAction::None);
        stack.Update(0.035f);
        link.CloseWaitingBox();
        stack.Update(0.035f);
        EXPECT_EQ(screens::messageBoxScreen.IsShown(), test.staysShown) << "kind " << test.kind;
        stack.CloseAll();
    }
}

} // namespace
