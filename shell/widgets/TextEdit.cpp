/*
 * Edits a text at a caret offset and derives from it the wrapped lines, the scroll position and
 * the caret's place on screen. Typed input and SetText change the text, then Relayout runs four
 * steps in a fixed order, each reading the results of the one before. Box, font and scale setters
 * only recount the rows that fit, so set them before the text or lay it out again afterwards. The
 * caret must stay between 0 and the text's length. Render draws from the stored results and wraps
 * nothing itself.
 */
#include "shell/widgets/TextEdit.h"

#include "shell/input/InputClass.h"

#include <algorithm>
#include <string>

namespace QN_UI {

namespace {
constexpr std::int32_t kColourMask = 0xFF;
constexpr char16_t kLineFeed = u'\n';
const QN_Util::String kCaretGlyph("|");

// The width is at scale 1; callers multiply it by the scale where they need screen units.
std::int32_t MeasuredWidth(const QN_Util::Font2& font, const QN_Util::String& part) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    font.MeasureText(part, width, height);
    return width;
}
} // namespace

TextEdit::TextEdit() {
    SetStateCount(StateCount);
    state = StateNormal;
}

void TextEdit::RecomputeVisibleLineCount() {
    // The font is tested first because ComputeVisibleLineCount uses it unchecked.
    visibleLineCount = font && scale > 0.0f ? ComputeVisibleLineCount() : 0;
}

void TextEdit::SetBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    SetBoxRect(GadgetRect{left, top, right, bottom});
}

void TextEdit::SetBoxRect(const GadgetRect& box) {
    // The rectangle must be stored first, as the row count is computed from it.
    SetRect(box);
    RecomputeVisibleLineCount();
}

void TextEdit::SetFont(QN_Util::Font2* newFont) {
    font = newFont;
    RecomputeVisibleLineCount();
}

void TextEdit::SetFontByName(const QN_Util::String& face, std::int32_t size, std::int32_t flags) {
    SetFont(QN_Util::Font2::Load(face, size, flags));
}

void TextEdit::SetScale(float newScale) {
    if (newScale > 0.0f) {
        scale = newScale;
        RecomputeVisibleLineCount();
    }
}

// Needs the font and box set beforehand. A box 30 high with a line height of 40 gives 0.75 when
// `largest` is 1. A box without height gives 0, which SetScale ignores, so the former scale stays.
void TextEdit::SetScaleToFit(float largest) {
    const float lineHeight = font ? font->LineHeight() : 0.0f;
    const auto boxHeight = static_cast<float>(rect.bottom - rect.top);
    SetScale(lineHeight > 0.0f ? std::min(largest, boxHeight / lineHeight) : largest);
}

// The caret glyph is measured with the text to leave room for it: a natural width of 250 in a box
// 200 wide gives 0.8.
void TextEdit::SetScaleToFitText(const QN_Util::String& widest, float largest) {
    const auto natural = static_cast<float>(font ? MeasuredWidth(*font, widest + kCaretGlyph) : 0);
    const auto boxWidth = static_cast<float>(rect.right - rect.left);
    SetScale(natural > 0.0f ? std::min(largest, boxWidth / natural) : largest);
}

void TextEdit::SetAlignment(std::int32_t newAlignment) {
    if (newAlignment == AlignLeft || newAlignment == AlignRight) {
        alignment = newAlignment;
    }
}

// The limit starts at 0, so no character can be typed until this is called. It binds typing only;
// SetText may exceed it.
void TextEdit::SetMaxLength(std::int32_t length) {
    if (length >= 0) {
        maxLength = length;
    }
}

void TextEdit::SetBlinkPeriod(float seconds) {
    if (seconds > 0.0f) {
        blinkPeriod = seconds;
    }
}

void TextEdit::SetOneLine(bool on) {
    oneLine = on;
    Relayout();
}

void TextEdit::SetColour(std::int32_t newRed, std::int32_t newGreen, std::int32_t newBlue, std::int32_t newAlpha) {
    red = newRed;
    green = newGreen;
    blue = newBlue;
    alpha = newAlpha;
}

// Wrapping fills the line ends, which locate the caret's line, which decides the scrolling, which
// fixes the caret's screen position.
void TextEdit::Relayout() {
    WrapLines();
    LocateCaret();
    ScrollToCaret();
    PlaceCaret();
}

void TextEdit::SetText(const QN_Util::String& newText, bool caretToEnd) {
    text = newText;
    if (caretToEnd || caret > text.Length()) {
        caret = text.Length();
    }
    Relayout();
}

// Each key acts at most once per OnText call, before the typed characters, so those go in at the
// moved caret. End is tested after Home and wins when both are down.
void TextEdit::ApplyNavigationKeys() {
    const shell::KeyboardState* keyboard = shell::CurrentKeyboard();
    if (keyboard == nullptr) {
        return;
    }
    if (keyboard->IsKeyDown(kKeyHome)) {
        caret = 0;
    }
    if (keyboard->IsKeyDown(kKeyEnd)) {
        caret = text.Length();
    }
    if (keyboard->IsKeyDown(kKeyLeft) && caret > 0) {
        --caret;
    }
    if (keyboard->IsKeyDown(kKeyRight) && caret < text.Length()) {
        ++caret;
    }
    if (keyboard->IsKeyDown(kKeyDelete) && caret < text.Length()) {
        text.Erase(caret, 1);
    }
}

void TextEdit::ApplyCharacter(char16_t character) {
    // Handled ahead of the length limit, so a full field can still be shortened.
    if (character == kBackspace) {
        if (caret > 0) {
            text.Erase(caret - 1, 1);
            --caret;
        }
        return;
    }
    // Control characters are dropped, line feeds among them, so typing cannot start a new line.
    if (character < kFirstPrintable || text.Length() >= maxLength) {
        return;
    }
    const QN_Util::String typed = QN_Util::String::FromWChar(character);
    std::int32_t position = 0;
    // An empty list allows every character.
    if (!allowedChars.IsEmpty() && !allowedChars.Find(position, typed, true)) {
        return;
    }
    text.Insert(typed, caret);
    ++caret;
}

void TextEdit::OnText(const QN_Util::String& typed) {
    if (!focused || !enabled) {
        return;
    }
    ApplyNavigationKeys();
    for (char16_t character : typed.Text()) {
        ApplyCharacter(character);
    }
    Relayout();
}

// Splits the text into drawn lines and records for each the text offset at which it ends. "ab\ncd"
// in a wide box gives the lines "ab" and "cd" with ends 3 and 5. Without a font nothing can be
// measured and both lists stay empty.
void TextEdit::WrapLines() {
    lines.clear();
    lineEnds.clear();
    if (!font) {
        return;
    }
    if (oneLine) {
        if (!text.IsEmpty()) {
            lines.push_back(text);
            lineEnds.push_back(text.Length());
        }
        return;
    }
    const std::int32_t width = rect.right - rect.left;
    QN_Util::String remaining = text;
    while (!remaining.IsEmpty()) {
        // A line feed ends its line: every line is drawn on a row of its own, so a line must hold none.
        const std::size_t feed = remaining.Text().find(kLineFeed);
        const bool fed = feed != std::u16string::npos;
        const QN_Util::String paragraph = fed ? remaining.Mid(0, static_cast<int>(feed)) : remaining;
        QN_Util::String line;
        QN_Util::String rest;
        if (!paragraph.IsEmpty()) {
            font->SplitLine(paragraph, scale, width, line, rest);
            // Every line takes at least one character, so that no box, however narrow, keeps the wrap from ending.
            if (rest.Length() >= paragraph.Length()) {
                line = paragraph.Mid(0, 1);
                rest = paragraph.Mid(1, paragraph.Length() - 1);
            }
        }
        // If "abcd\nef" has room for three characters, the first pass leaves "d\nef", so the line
        // feed is met again after "d". The ends are 3, 5 and 7.
        if (fed) {
            const int end = static_cast<int>(feed);
            // A paragraph that fits whole ends at its line feed; a wrapped one goes on before it.
            rest = rest.IsEmpty() ? remaining.Mid(end + 1, remaining.Length() - end - 1)
                                  : rest + remaining.Mid(end, remaining.Length() - end);
        }
        lines.push_back(line);
        // Measured from what remains, so characters consumed but not drawn, such as the line feed,
        // are counted and the ends stay offsets into the full text.
        lineEnds.push_back(text.Length() - rest.Length());
        remaining = rest;
    }
}

// Finds the first line whose end is not before the caret. With ends 3 and 5, offset 4 is column 1
// of the second line, while offset 3 still belongs to the first.
void TextEdit::LocateCaret() {
    if (!font) {
        return;
    }
    caretColumn = caret;
    caretLine = 0;
    while (static_cast<std::size_t>(caretLine) < lineEnds.size() &&
           caret > lineEnds[static_cast<std::size_t>(caretLine)]) {
        caretColumn = caret - lineEnds[static_cast<std::size_t>(caretLine)];
        ++caretLine;
    }
}

void TextEdit::ScrollToCaret() {
    const std::int32_t lineCount = GetLineCount();
    const std::int32_t highestFirstLine = lineCount > visibleLineCount ? lineCount - visibleLineCount : 0;
    // After lines were removed, this pulls the view back so that no rows stay empty below the
    // text.
    firstLine = std::min(firstLine, highestFirstLine);
    if (caretLine < firstLine) {
        firstLine = caretLine;
    } else if (caretLine - visibleLineCount + 1 > firstLine) {
        firstLine = caretLine - visibleLineCount + 1;
    }
    if (oneLine) {
        ScrollAlongToCaret();
    }
}

// Uses the font unchecked, so callers must have tested it.
std::int32_t TextEdit::ScaledWidth(std::int32_t first, std::int32_t end) const {
    if (end <= first) {
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<float>(MeasuredWidth(*font, text.Mid(first, end - first))) * scale);
}

// Slides right until the caret fits, then back left while the whole tail fits, then counts what to
// draw. With characters 10 wide, a caret 5 wide and a box of 55, the room is 50: eight characters
// with the caret at the end start at column 3 and show five. Cut to five characters, the text
// starts at column 0 again.
void TextEdit::ScrollAlongToCaret() {
    if (!font) {
        return;
    }
    const std::int32_t length = text.Length();
    const std::int32_t width = rect.right - rect.left;
    // The caret's own width is kept free beside the text, so that it stays whole in the box at the text's end.
    const std::int32_t room =
        width - static_cast<std::int32_t>(static_cast<float>(MeasuredWidth(*font, kCaretGlyph)) * scale);
    // A caret left of the view becomes the first column at once. The clamp needs the caret to be
    // at least 0.
    firstColumn = std::clamp(firstColumn, 0, caret);
    while (firstColumn < caret && ScaledWidth(firstColumn, caret) > room) {
        ++firstColumn;
    }
    // Text taken away brings what was slid out back into view.
    while (firstColumn > 0 && ScaledWidth(firstColumn - 1, length) <= room) {
        --firstColumn;
    }
    shownColumns = 0;
    // Measured against the full width, because the caret's space is needed only beside the caret.
    while (firstColumn + shownColumns < length && ScaledWidth(firstColumn, firstColumn + shownColumns + 1) <= width) {
        ++shownColumns;
    }
}

QN_Util::String TextEdit::ShownLine(std::int32_t line) const {
    return oneLine ? text.Mid(firstColumn, shownColumns) : lines[static_cast<std::size_t>(line)];
}

bool TextEdit::IsCaretLineVisible() const {
    const std::int32_t shown = caretLine - firstLine;
    return shown >= 0 && shown < visibleLineCount;
}

float TextEdit::LineStep() const {
    return static_cast<float>(font->GetSize()) * scale * kLineSpacing;
}

void TextEdit::PlaceCaret() {
    // The old position stays when the caret's line is out of view; Render makes the same test and
    // does not draw it then.
    if (!font || !IsCaretLineVisible()) {
        return;
    }
    caretY = rect.top + static_cast<std::int32_t>(static_cast<float>(caretLine - firstLine) * LineStep());
    // Empty text has no lines, yet the caret still needs a place, so an empty line stands in.
    const bool hasLine = static_cast<std::size_t>(caretLine) < lines.size();
    const QN_Util::String line = hasLine ? ShownLine(caretLine) : QN_Util::String();
    // Made relative to the part in view: caret 8 with first column 3 gives 5. The clamp keeps it
    // within the drawn string, which does not include the line feed.
    const std::int32_t column = std::clamp(caretColumn - (oneLine ? firstColumn : 0), 0, line.Length());
    // Right-aligned text ends at the box's right edge, so the caret is placed by measuring back
    // over the text after it.
    if (alignment == AlignRight) {
        const QN_Util::String tail = line.Mid(column, line.Length() - column);
        caretX = rect.right - static_cast<std::int32_t>(static_cast<float>(MeasuredWidth(*font, tail)) * scale);
        return;
    }
    caretX =
        rect.left + static_cast<std::int32_t>(static_cast<float>(MeasuredWidth(*font, line.Mid(0, column))) * scale);
}

// The first row needs only the font size and each further one a full line step. A box 100 high
// with size 16 at scale 1 gives 84 / 28 = 3, plus the first row, so 4.
std::int32_t TextEdit::ComputeVisibleLineCount() const {
    const std::int32_t boxHeight = rect.bottom - rect.top + 1;
    const std::int32_t size = font->GetSize();
    const std::int32_t scaledHeight = static_cast<std::int32_t>(static_cast<float>(size) * scale);
    if (boxHeight < scaledHeight) {
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<float>(boxHeight - size) /
                                     (static_cast<float>(scaledHeight) * kLineSpacing)) +
           1;
}

void TextEdit::Render() {
    Gadget::Render();
    if (hidden || !font) {
        return;
    }
    const bool right = alignment == AlignRight;
    const std::int32_t drawFlags =
        right ? QN_Util::Font2::kDrawRight | QN_Util::Font2::kDrawLinear : QN_Util::Font2::kDrawLinear;
    const std::int32_t x = right ? rect.right : rect.left;
    std::int32_t y = rect.top;
    // The colour is a field of the font object, so it is set again before each drawing. Alpha
    // takes the top byte, then red, green and blue; the mask keeps the low 8 bits, so 256 becomes
    // 0.
    font->colour = (static_cast<std::uint32_t>(alpha & kColourMask) << 24) |
                   (static_cast<std::uint32_t>(red & kColourMask) << 16) |
                   (static_cast<std::uint32_t>(green & kColourMask) << 8) |
                   static_cast<std::uint32_t>(blue & kColourMask);
    if (!text.IsEmpty()) {
        const std::int32_t shown = std::min(visibleLineCount, GetLineCount());
        // SetFirstLine does not check its value, so both ends of the range are tested before a
        // line is read.
        for (std::int32_t line = firstLine; line >= 0 && line < firstLine + shown && line < GetLineCount(); ++line) {
            font->DrawText(ShownLine(line), x, y, scale, scale, drawFlags);
            y = static_cast<std::int32_t>(LineStep() + static_cast<float>(y));
        }
    }
    if (focused && caretOn && IsCaretLineVisible()) {
        font->DrawText(kCaretGlyph, caretX, caretY, scale, scale, drawFlags);
    }
}

void TextEdit::Update(float seconds) {
    if (!stateLocked) {
        // Disabled takes precedence over focused.
        state = !enabled ? StateDisabled : focused ? StateFocused : StateNormal;
    }
    blinkTime += seconds;
    if (blinkTime >= blinkPeriod) {
        caretOn = !caretOn;
        // Keeping the remainder holds the rhythm: with a period of 0.5, a time of 0.55 toggles the
        // caret and carries 0.05 over.
        blinkTime -= blinkPeriod;
    }
}

void TextEdit::OnFocus() {
    if (!focused) {
        // The caret shows at once on gaining focus, and its position is worked out again in case
        // the box, font or scale changed since the last layout.
        caretOn = true;
        LocateCaret();
        ScrollToCaret();
        PlaceCaret();
    }
    focused = true;
}

void TextEdit::OnBlur() {
    if (focused) {
        caretOn = false;
    }
    focused = false;
}

} // namespace QN_UI
