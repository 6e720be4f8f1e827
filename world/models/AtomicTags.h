#pragma once

#include <string>
#include <vector>

namespace engine {
struct Atomic;
struct EngineFrame;
} // namespace engine

// The text tags of an atomic: its frame's n-th user-data array, when it holds strings and has an n-th one, gives
// its n-th string (a missing string reads as empty), cut to 255 characters. Arrays of other formats say nothing.
std::vector<std::string> AtomicTagTexts(const engine::Atomic* atomic);
// The same read from a frame.
std::vector<std::string> FrameTagTexts(const engine::EngineFrame* frame);
// A tag text cut at blanks, tabs, line feeds and carriage returns.
std::vector<std::string> TagTokens(const std::string& text);
