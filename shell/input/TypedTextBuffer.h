#pragma once

#include <cstddef>
#include <string>

namespace shell {

// The characters typed since the buffer was last emptied, which the developer console takes line by line; each
// character also goes to the console while it is shown.
class TypedTextBuffer {
public:
    // The buffer keeps room for its terminator, as the console's 1024-byte buffer did.
    static constexpr std::size_t kCapacity = 1022;
    // The console runs lines of at most this many characters.
    static constexpr std::size_t kConsoleLineLength = 80;

    // Character 0 (keys that type nothing) is never stored, so that a line is never cut short by it; F2's 7 neither
    // is stored nor reaches the console.
    void AddChar(char character);
    void Backspace();
    // The text before the first line feed, cut to the console's line length; the line and its feed leave the
    // buffer. False, changing nothing, without a line feed.
    bool TakeLine(std::string& line);
    void ClearText() { text_.clear(); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace shell
