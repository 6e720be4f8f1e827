#pragma once

#include <string>
#include <vector>

namespace engine {
struct Atomic;
}

// The text tags of an atomic: its frame's n-th user-data array, when it holds strings and has an n-th one, gives
// its n-th string (a missing string reads as empty), cut to 255 characters. Arrays of other formats say nothing.
std::vector<std::string> AtomicTagTexts(const engine::Atomic* atomic);
// A tag text cut at blanks, tabs, line feeds and carriage returns.
std::vector<std::string> TagTokens(const std::string& text);
