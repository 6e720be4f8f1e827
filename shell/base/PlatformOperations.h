#pragma once

namespace engine {
struct TexDictionary;
}

namespace shell {

// Small operations on the window, the cursor and paths that other parts of the program use; several are kept though
// nothing calls them yet.

// Moves the system cursor onto the picture pixel (x, y) of the main window, truncating the coordinates.
void SetMousePosition(float x, float y);
// A copy of `path` in the engine's memory with every '/' turned into '\'; null when the memory cannot be had.
char* PathnameCreate(const char* path);
// Frees such a copy; null is ignored.
void PathnameDestroy(char* copy);
void ShowMouseCursor(bool show);
void SetWindowTitle(const char* text);
// The main window stays above the others for 0 and not for any other value.
void SetWindowTopMost(int flag);
// The text and a line break to the debugger output.
void DebugPrintLine(const char* text);
char GetPathSeparator();
// Destroys the dictionary with its textures and returns it.
engine::TexDictionary* DestroyTextureDictionary(engine::TexDictionary* dictionary);

} // namespace shell
