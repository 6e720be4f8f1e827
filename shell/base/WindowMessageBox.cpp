/*
 * Paints a message box into a pixel array and hands it to the main window, as the fallback for the
 * platform's message box. The text is widened, wrapped with the widths of the font that will draw
 * it, and cut to the lines the window has room for. The number of lines fixes the panel's height,
 * so wrapping has to be finished before the real picture is made. Without a main window or the
 * font nothing is shown.
 */
#include "shell/base/WindowMessageBox.h"

#include "platform/dialog/MessageBox.h"
#include "platform/window/WindowNotice.h"
#include "shell/base/MainWindow.h"
#include "util/2d/FontFace.h"
#include "util/2d/WordWrap.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

constexpr int kWidth = 440;
constexpr int kMargin = 14;
constexpr int kTitleHeight = 26;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 28;
constexpr int kEmHeight = 16;
// The room the panel keeps free above and below it in the window.
constexpr int kWindowMargin = 16;
// The widest text line: 440 - 4 * 14 = 384 pixels, which leaves 28 on either side.
constexpr int kRoom = kWidth - 4 * kMargin;
const std::u16string kCutMark = u"...";
constexpr std::uint32_t kFrame = 0x3C4228;
constexpr std::uint32_t kTitleFace = 0x5C6440;
constexpr std::uint32_t kTitleInk = 0xF0E6C8;
constexpr std::uint32_t kParchment = 0xE8DCC0;
constexpr std::uint32_t kTextInk = 0x000000;
constexpr std::uint32_t kButtonFace = 0x8C6C3C;

// Holds the picture row by row, kWidth pixels to a row, all in the frame colour at first, so
// whatever later fills leave uncovered becomes the border. The font is held by reference and must
// outlive the painter.
class NoticePainter {
public:
    NoticePainter(int height, QN_Util::FontFace& font) : font_(font) {
        notice_.size = {kWidth, height};
        notice_.pixels.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height), kFrame);
    }

    // Nothing is clipped here: the rectangle has to lie within the picture.
    void Fill(const platform::window::PixelRect& rect, std::uint32_t colour) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            std::fill_n(notice_.pixels.begin() + y * kWidth + rect.x, rect.width, colour);
        }
    }

    // The text's glyphs, antialiased in the ink over what lies beneath, from (left, top).
    void Write(const std::u16string& text, int left, int top, std::uint32_t ink) {
        // A strip one line high receives the glyphs first, so that their coverage can be blended
        // over the picture afterwards.
        std::vector<std::uint32_t> cells(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(LineHeight()));
        int x = left;
        for (const char16_t character : text) {
            std::int32_t width = 0;
            std::int32_t height = 0;
            // Writing ends at the first character that has no extent or would cross the right
            // edge; x then marks where the drawn part stops and bounds the blending below.
            if (!font_.Extent(character, width, height) || x + width > kWidth) {
                break;
            }
            font_.DrawCell(character, x, 0, width, std::min(height, LineHeight()), cells, kWidth);
            x += width;
        }
        for (int y = 0; y < LineHeight() && top + y < notice_.size.height; ++y) {
            for (int column = left; column < x; ++column) {
                const std::uint32_t cover = cells[static_cast<std::size_t>(y * kWidth + column)] & 0xFF;
                std::uint32_t& pixel = notice_.pixels[static_cast<std::size_t>((top + y) * kWidth + column)];
                pixel = Blend(pixel, ink, cover);
            }
        }
    }

    // A character without an extent counts as 0 here, although Write stops at it.
    int TextWidth(const std::u16string& text) {
        int total = 0;
        for (const char16_t character : text) {
            std::int32_t width = 0;
            std::int32_t height = 0;
            total += font_.Extent(character, width, height) ? width : 0;
        }
        return total;
    }

    int LineHeight() {
        std::int32_t width = 0;
        std::int32_t height = 0;
        return font_.Extent(u'M', width, height) ? height : kEmHeight;
    }

    platform::window::NoticePicture& Notice() { return notice_; }

private:
    // Mixes each of the three channels by coverage; 0 keeps what lies beneath, 255 gives the pure
    // ink, and the 127 rounds to the nearest value. With 200 beneath, ink 100 and coverage 128:
    // (200 * 127 + 100 * 128 + 127) / 255 = 150.
    static std::uint32_t Blend(std::uint32_t under, std::uint32_t ink, std::uint32_t cover) {
        std::uint32_t mixed = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t a = under >> shift & 0xFF;
            const std::uint32_t b = ink >> shift & 0xFF;
            mixed |= ((a * (255 - cover) + b * cover + 127) / 255) << shift;
        }
        return mixed;
    }

    QN_Util::FontFace& font_;
    platform::window::NoticePicture notice_;
};

std::u16string Widened(std::string_view text) {
    std::u16string wide;
    for (const char character : text) {
        // The step through unsigned char keeps bytes above 127 from being sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        wide += static_cast<char16_t>(static_cast<unsigned char>(character));
    }
    return wide;
}

bool IsSpace(char16_t character) {
    return character == u' ';
}

// The text in lines that fit the panel, a new line at each line feed, and no more than `most` of them: a text too
// long for the window is cut, its last line ending with the cut mark.
std::vector<std::u16string> Lines(const std::u16string& text, std::size_t most, NoticePainter& painter) {
    const auto fits = [&](const std::u16string& part) { return painter.TextWidth(part) <= kRoom; };
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // The `<=` on the start lets an empty text, or one ending in a line feed, yield an empty last
    // line. The `<=` on the count lets one line too many be gathered, which is the sign that the
    // text must be cut.
    while (start <= text.size() && lines.size() <= most) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string paragraph = text.substr(start, end - start);
        std::erase(paragraph, u'\r');
        do {
            std::u16string line;
            std::u16string rest;
            QN_Util::SplitWords(paragraph, IsSpace, fits, line, rest);
            lines.push_back(std::move(line));
            paragraph = std::move(rest);
        } while (!paragraph.empty() && lines.size() <= most);
        start = end + 1;
    }
    // With `most` at 3, a ten-line text stops at 4 lines, goes back to 3, and the third loses
    // characters until the mark fits behind it. `most` must be at least 1, since back() needs a
    // line.
    if (lines.size() > most) {
        lines.resize(most);
        std::u16string& last = lines.back();
        while (!last.empty() && !fits(last + kCutMark)) {
            last.pop_back();
        }
        last += kCutMark;
    }
    return lines;
}

} // namespace

void ShowMessageBoxesInMainWindow() {
    platform::dialog::SetMessageBoxFallback(&ShowMessageBoxInMainWindow);
}

void ShowMessageBoxInMainWindow(std::string_view caption, std::string_view text) {
    platform::window::GlWindow* window = MainWindowHandle();
    const std::unique_ptr<QN_Util::FontFace> font =
        QN_Util::FontFace::Open(QN_Util::String("Tahoma"), kEmHeight, false, false);
    if (window == nullptr || !font) {
        return;
    }
    // This one-row picture is never shown; it only lends its measuring methods before the real
    // height is known.
    NoticePainter measure(1, *font);
    const int lineHeight = measure.LineHeight();
    const int textTop = kTitleHeight + 2 * kMargin;
    // The panel, its text's lines and all, stays within the window, its OK button in view.
    const int panelWithoutText = textTop + kMargin + kButtonHeight + kMargin;
    // The fixed parts take 54 + 14 + 28 + 14 = 110 pixels, so a window 768 high leaves 768 - 32 -
    // 110 = 626, or 39 lines of 16.
    const int textRoom = window->LogicalSize().height - 2 * kWindowMargin - panelWithoutText;
    // In a very low window the room can be negative; the minimum of 1 keeps the cast from turning
    // it into a huge count.
    const std::vector<std::u16string> lines =
        Lines(Widened(text), static_cast<std::size_t>(std::max(1, textRoom / lineHeight)), measure);
    // Three lines of 16 put the button at 54 + 48 + 14 = 116 and make the panel 158 high.
    const int buttonTop = textTop + static_cast<int>(lines.size()) * lineHeight + kMargin;
    const int height = buttonTop + kButtonHeight + kMargin;

    NoticePainter painter(height, *font);
    // The fills stay 2 pixels inside the picture's edges, which leaves the frame colour visible as
    // a border.
    painter.Fill({2, 2, kWidth - 4, kTitleHeight - 2}, kTitleFace);
    painter.Write(Widened(caption), kMargin, (kTitleHeight - lineHeight) / 2 + 1, kTitleInk);
    painter.Fill({2, kTitleHeight, kWidth - 4, height - kTitleHeight - 2}, kParchment);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        painter.Write(lines[k], 2 * kMargin, textTop + static_cast<int>(k) * lineHeight, kTextInk);
    }
    const platform::window::PixelRect button{(kWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight};
    painter.Fill(button, kFrame);
    painter.Fill({button.x + 2, button.y + 2, button.width - 4, button.height - 4}, kButtonFace);
    const std::u16string ok = u"OK";
    painter.Write(ok, button.x + (button.width - painter.TextWidth(ok)) / 2,
                  button.y + (button.height - lineHeight) / 2, kTitleInk);
    // The notice carries the same rectangle that was painted, in the picture's own pixels.
    painter.Notice().button = button;
    platform::window::ShowWindowNotice(*window, painter.Notice());
}

} // namespace shell
