#pragma once

#include "shell/widgets/Gadget.h"
#include "util/2d/Font2.h"

#include <cstdint>
#include <vector>

namespace QN_UI {

// The text-entry widget: a text wrapped into lines that fit its box, drawn in a font with a colour, scale and
// alignment, with a blinking caret while it has the focus. Its window passes it the typed characters (Backspace
// among them, as character 8); the navigation keys come from the keyboard table. A one-line field keeps its text on
// one line instead and slides it sideways so that the caret stays in the box.
class TextEdit : public Gadget {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Gadget::classInfo, "TextEdit"};
    enum : std::int32_t { StateNormal, StateFocused, StateDisabled, StateCount };
    enum : std::int32_t { AlignLeft, AlignRight };
    static constexpr float kLineSpacing = 1.75f;
    static constexpr float kDefaultBlinkPeriod = 0.5f;
    // DirectInput key codes of the navigation keys.
    static constexpr std::int32_t kKeyHome = 199;
    static constexpr std::int32_t kKeyEnd = 207;
    static constexpr std::int32_t kKeyLeft = 203;
    static constexpr std::int32_t kKeyRight = 205;
    static constexpr std::int32_t kKeyDelete = 211;
    static constexpr char16_t kBackspace = 8;
    static constexpr char16_t kFirstPrintable = 32;

    TextEdit();

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    void OnFocus() override;
    void OnBlur() override;
    void Render() override;
    void Update(float seconds) override;
    void OnText(const QN_Util::String& typed) override;
    virtual void SetBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    virtual void SetBoxRect(const GadgetRect& box);

    void SetFont(QN_Util::Font2* newFont);
    void SetFontByName(const QN_Util::String& face, std::int32_t size, std::int32_t flags);
    // Ignored unless above 0.
    void SetScale(float newScale);
    // The largest scale up to `largest` at which a whole line of the font, its descenders too, fits the box's height;
    // `largest` while the font has no glyphs to measure.
    void SetScaleToFit(float largest);
    // The largest scale up to `largest` at which `widest`, with the caret after it, fits the box's width; `largest`
    // while the font has no glyphs to measure.
    void SetScaleToFitText(const QN_Util::String& widest, float largest);
    // Only AlignLeft and AlignRight.
    void SetAlignment(std::int32_t newAlignment);
    // Negative lengths are ignored.
    void SetMaxLength(std::int32_t length);
    void SetBlinkPeriod(float seconds);
    void SetColour(std::int32_t newRed, std::int32_t newGreen, std::int32_t newBlue, std::int32_t newAlpha);
    void SetAllowedChars(const QN_Util::String& characters) { allowedChars = characters; }
    // A field of one line: its text is never wrapped; what does not fit the box is slid out of view at one side.
    void SetOneLine(bool on);
    // The caret goes to the end when asked or when the text got shorter than its offset.
    void SetText(const QN_Util::String& newText, bool caretToEnd);
    const QN_Util::String& GetText() const { return text; }
    std::int32_t GetLineCount() const { return static_cast<std::int32_t>(lines.size()); }
    std::int32_t GetVisibleLineCount() const { return visibleLineCount; }
    std::int32_t GetFirstLine() const { return firstLine; }
    void SetFirstLine(std::int32_t line) { firstLine = line; }

    void WrapLines();
    void LocateCaret();
    void ScrollToCaret();
    bool IsCaretLineVisible() const;
    void PlaceCaret();
    std::int32_t ComputeVisibleLineCount() const;

    QN_Util::String text;
    std::vector<QN_Util::String> lines;
    std::vector<std::int32_t> lineEnds;
    std::int32_t alignment = AlignLeft;
    std::int32_t maxLength = 0;
    std::int32_t caret = 0;
    std::int32_t caretColumn = 0;
    std::int32_t caretLine = 0;
    QN_Util::RefPtr<QN_Util::Font2> font;
    float scale = 1.0f;
    float blinkTime = 0.0f;
    bool caretOn = false;
    std::int32_t caretX = 0;
    std::int32_t caretY = 0;
    float blinkPeriod = kDefaultBlinkPeriod;
    std::int32_t visibleLineCount = 0;
    std::int32_t firstLine = 0;
    bool oneLine = false;
    // A one-line field's first character in view and how many follow it there.
    std::int32_t firstColumn = 0;
    std::int32_t shownColumns = 0;
    std::int32_t red = 255;
    std::int32_t green = 255;
    std::int32_t blue = 255;
    std::int32_t alpha = 255;
    QN_Util::String allowedChars;

private:
    void RecomputeVisibleLineCount();
    void Relayout();
    void ApplyNavigationKeys();
    void ApplyCharacter(char16_t character);
    // The line's height on the screen.
    float LineStep() const;
    // The width on the screen of the text's characters from `first` up to `end`.
    std::int32_t ScaledWidth(std::int32_t first, std::int32_t end) const;
    // A one-line field: the caret in view, the box filled with as much of the text as the caret allows.
    void ScrollAlongToCaret();
    // The line as it is drawn: a one-line field's part in view.
    QN_Util::String ShownLine(std::int32_t line) const;
};

} // namespace QN_UI
