#pragma once

#include <string>
#include <string_view>

namespace platform::codepage {

// The Windows 8-bit code pages the program's texts and files use. Characters a page cannot express become
// '?' in either direction, one character for one byte.
enum class CodePage { Windows1251 = 1251, Windows1252 = 1252 };

char16_t DecodeByte(unsigned char byte, CodePage page);
char EncodeUnit(char16_t unit, CodePage page);

std::u16string ToUtf16(std::string_view bytes, CodePage page);
std::string FromUtf16(std::u16string_view text, CodePage page);

} // namespace platform::codepage
