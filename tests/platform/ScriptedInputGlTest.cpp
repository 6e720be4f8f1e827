#include "platform/window/ScriptedInput.h"
#include "platform/window/WindowMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Typed text reaches the window procedure as one character message a UTF-16 unit, whole however it was cut into the
// queue's pieces, a character of two UTF-8 bytes across a piece's end among them.
TEST(ScriptedInputTest, TypedTextArrivesWholeAsCharacters) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    using platform::window::WindowMessage;
    WindowMessage message;
    while (platform::window::PeekWindowMessage(message)) {
    }
    const std::u16string typed = std::u16string(30, u'a') + u"\u00e9 hi, Ike";
    ASSERT_TRUE(platform::window::PushText(std::string(30, 'a') + "\xc3\xa9 hi, Ike"));
    std::u16string received;
    while (platform::window::PeekWindowMessage(message)) {
        if (message.message == platform::window::Message::Char) {
            received.push_back(static_cast<char16_t>(message.wParam));
        }
    }
    EXPECT_EQ(received, typed);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
