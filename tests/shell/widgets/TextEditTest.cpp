/*
 * Tests how TextEdit edits its text, moves its caret and picks its state, with no font involved.
 * Characters arrive through OnText, which also reads navigation and delete keys from the keyboard
 * of the global inputClass, so the fixture installs its own. Each pass presses keys, calls OnText
 * and then ends the input step. That order matters, because the step's end clears the presses
 * OnText looks for.
 */
#include "shell/widgets/TextEdit.h"
#include "shell/input/InputClass.h"

#include <gtest/gtest.h>

#include <string>

namespace QN_UI {
namespace {

constexpr float kStep = 0.035f;

// A focused field without a font: editing works, layout waits for a font.
class TextEditTest : public testing::Test {
protected:
    TextEditTest() : install_(shell::inputClass, input_) {
        input_.Initialize();
        field_.SetMaxLength(40);
        field_.OnFocus();
    }
    // One input pass: the keys pressed and the characters typed in it.
    void Type(const std::u16string& characters, std::initializer_list<std::int32_t> keys = {}) {
        for (std::int32_t key : keys) {
            input_.Keyboard()->Press(key);
        }
        field_.OnText(QN_Util::String(characters));
        input_.Update(kStep);
    }

    // Declared before install_, so it is built before being installed and destroyed only after the
    // installation is undone.
    shell::InputClass input_;
    QN_Util::ScopedInstall<decltype(shell::inputClass)> install_;
    TextEdit field_;
};

TEST_F(TextEditTest, TypingEditsAtTheCaret) {
    struct Case {
        const char* name;
        const char* start;
        std::int32_t caret;
        std::u16string typed;
        std::initializer_list<std::int32_t> keys;
        const char* text;
        std::int32_t caretAfter;
    };
    // Backspace comes as a character, while delete, home, end and the arrows come as keys. Keys
    // act before the characters of the same pass: with "bc" and the caret at 2, home moves it to 0
    // and the typed a lands in front, giving "abc" with the caret at 1. Enter, tab and escape
    // characters are dropped.
    const Case cases[] = {
        {"insert at the caret", "ac", 1, u"b", {}, "abc", 2},
        {"backspace through the character path", "abc", 3, u"\b\b", {}, "a", 1},
        {"backspace at the start", "abc", 0, u"\b", {}, "abc", 0},
        {"delete at the end", "abc", 3, u"", {TextEdit::kKeyDelete}, "abc", 3},
        {"delete at the caret", "abc", 1, u"", {TextEdit::kKeyDelete}, "ac", 1},
        {"enter, tab and escape", "abc", 3, u"\r\n\t\x1b", {}, "abc", 3},
        {"home then type", "bc", 2, u"a", {TextEdit::kKeyHome}, "abc", 1},
        {"end", "abc", 0, u"", {TextEdit::kKeyEnd}, "abc", 3},
        {"left and right at the edges", "abc", 0, u"", {TextEdit::kKeyLeft}, "abc", 0},
        {"right", "abc", 1, u"", {TextEdit::kKeyRight}, "abc", 2},
    };
    for (const Case& c : cases) {
        field_.SetText(c.start, false);
        field_.caret = c.caret;
        Type(c.typed, c.keys);
        EXPECT_EQ(std::string(field_.GetText().ToChars()), c.text) << c.name;
        EXPECT_EQ(field_.caret, c.caretAfter) << c.name;
    }
}

TEST_F(TextEditTest, NavigationKeysActOncePerPress) {
    field_.SetText("abcdef", true);
    // The caret starts at 6 and this press takes it to 5. The two empty passes that follow would
    // take it to 3 if a held key repeated.
    input_.Keyboard()->Press(TextEdit::kKeyLeft);
    field_.OnText(QN_Util::String());
    input_.Update(kStep);
    Type(u"");
    Type(u"");
    EXPECT_EQ(field_.caret, 5) << "the key is still held, but went down only once";
}

TEST_F(TextEditTest, LengthAndAllowedCharactersLimitTyping) {
    // A limit of 0 accepts no characters at all.
    field_.SetMaxLength(0);
    Type(u"x");
    EXPECT_TRUE(field_.GetText().IsEmpty());
    field_.SetMaxLength(-5);
    EXPECT_EQ(field_.maxLength, 0) << "a negative length is ignored";

    field_.SetMaxLength(40);
    // One character over the limit: the first 40 are kept and the last is dropped, rather than the
    // whole input being refused.
    Type(std::u16string(41, u'a'));
    EXPECT_EQ(field_.GetText().Length(), 40);
    // A full field must still accept backspace, or the user could not correct it.
    Type(u"\b");
    EXPECT_EQ(field_.GetText().Length(), 39);

    field_.SetText("", true);
    field_.SetAllowedChars("0123456789");
    // The letters and the space are filtered out one by one, and the caret moves only for the
    // three digits accepted.
    Type(u"1a 2B3");
    EXPECT_EQ(std::string(field_.GetText().ToChars()), "123");
    EXPECT_EQ(field_.caret, 3);
}

TEST_F(TextEditTest, SetTextKeepsTheCaretWithinTheText) {
    field_.SetText("abcdef", true);
    EXPECT_EQ(field_.caret, 6);
    field_.caret = 2;
    field_.SetText("wxyz", false);
    EXPECT_EQ(field_.caret, 2);
    // The caret at 2 would lie past the end of a one-character text, so it is pulled back to 1.
    field_.SetText("w", false);
    EXPECT_EQ(field_.caret, 1);
}

TEST_F(TextEditTest, StatesFocusAndBlinking) {
    field_.Update(kStep);
    EXPECT_EQ(field_.state, TextEdit::StateFocused);
    field_.OnBlur();
    EXPECT_FALSE(field_.caretOn);
    // Blur has just turned the caret off, so one long step has to turn it on again.
    const bool before = field_.caretOn;
    field_.Update(0.5f);
    EXPECT_NE(field_.caretOn, before) << "the caret blinks on without the focus";
    EXPECT_EQ(field_.state, TextEdit::StateNormal);
    field_.OnFocus();
    EXPECT_TRUE(field_.caretOn) << "shown at once on focus";

    field_.Disable();
    field_.Update(kStep);
    EXPECT_EQ(field_.state, TextEdit::StateDisabled);
    // The field still has the focus here, so only its being disabled can explain the ignored
    // character.
    Type(u"x");
    EXPECT_TRUE(field_.GetText().IsEmpty()) << "a disabled field ignores typing";

    // Unusable settings must not take effect: the field ends up left-aligned, at scale 1 and with
    // the default blink period.
    field_.SetAlignment(7);
    EXPECT_EQ(field_.alignment, TextEdit::AlignLeft);
    field_.SetScale(0.0f);
    field_.SetBlinkPeriod(-1.0f);
    EXPECT_FLOAT_EQ(field_.scale, 1.0f);
    EXPECT_FLOAT_EQ(field_.blinkPeriod, TextEdit::kDefaultBlinkPeriod);
    EXPECT_STREQ(field_.GetClassInfo()->name, "TextEdit");
}

} // namespace
} // namespace QN_UI
