#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Numbers and words read from the start of a command's argument as "%d", "%f" and "%s" read them; a value that cannot
// be read leaves `value` as it was.
void ScanArgumentInt(const char* argument, std::int32_t& value);
void ScanArgumentFloat(const char* argument, float& value);
// The first word (empty when there is none).
std::string FirstArgumentWord(const char* argument);

// "on" or "off", as the switches report themselves.
const char* OnOffText(bool on);

} // namespace shell
