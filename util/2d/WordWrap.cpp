/*
 * Breaks text into lines by measuring ever longer runs of words with the caller's fits test, so it
 * needs no knowledge of fonts. SplitWords takes one line off the front, and CountSplits repeats a
 * split until nothing is left.
 */
#include "util/2d/WordWrap.h"

namespace QN_Util {

void SplitWords(const std::u16string& text, IsSpace isSpace, const FitsWidth& fits, std::u16string& line,
                std::u16string& rest) {
    std::u16string candidate;
    std::u16string trial;
    std::size_t spaceBeforeWord = 0;
    std::size_t position = 0;
    while (true) {
        candidate = trial;
        const std::size_t spaceStart = position;
        while (position < text.size() && isSpace(text[position])) {
            ++position;
        }
        spaceBeforeWord = position - spaceStart;
        while (position < text.size() && !isSpace(text[position])) {
            ++position;
        }
        trial = candidate + text.substr(spaceStart, position - spaceStart);
        if (position >= text.size()) {
            if (fits(trial)) {
                line = trial;
                rest.clear();
                return;
            }
            break;
        }
        if (!fits(trial)) {
            break;
        }
    }
    if (!candidate.empty()) {
        line = candidate;
        // With room for 6 characters, "ab  cd ef" gives the line "ab  cd"; the rest starts at 6 +
        // 1, past the one space, and is "ef".
        rest = text.substr(candidate.size() + spaceBeforeWord);
        return;
    }
    // The whole trial has just failed to fit, so the search starts one character shorter.
    std::size_t length = trial.size() > 1 ? trial.size() - 1 : 1;
    while (length > 1 && !fits(trial.substr(0, length))) {
        --length;
    }
    line = text.substr(0, length);
    rest = text.substr(length);
}

std::int32_t CountSplits(const String& text, const SplitText& split) {
    String remaining = text;
    String line;
    std::int32_t lines = 0;
    while (!remaining.IsEmpty()) {
        // The same string goes in as the text and comes back as the rest, so a split must finish
        // reading the text before it writes the rest.
        split(remaining, line, remaining);
        ++lines;
    }
    return lines;
}

} // namespace QN_Util
