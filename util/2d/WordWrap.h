#pragma once

#include "util/String.h"

#include <cstdint>
#include <functional>
#include <string>

namespace QN_Util {

// Whether a part of the text fits the width it is wrapped to.
using FitsWidth = std::function<bool(const std::u16string& part)>;
using IsSpace = bool (*)(char16_t character);

// Word wrap for both fonts. The line is the longest run of whole words from the start of the text that fits, a word
// being a run of non-space characters with the spaces before it; the rest is the text after the line and after the
// spaces before the word that did not fit. A text that fits whole is the line, with nothing left. When not even the
// first word fits, the line is the longest part of it that does, and at least its first character, so that a split
// never leaves the text as it was.
void SplitWords(const std::u16string& text, IsSpace isSpace, const FitsWidth& fits, std::u16string& line,
                std::u16string& rest);

// Splits a text into the line and the rest.
using SplitText = std::function<void(const String& text, String& line, String& rest)>;

// How many lines the text wraps to: the splits it takes until nothing is left.
std::int32_t CountSplits(const String& text, const SplitText& split);

} // namespace QN_Util
