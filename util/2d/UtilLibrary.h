#pragma once

#include "util/2d/Font2.h"
#include "util/Random.h"
#include "util/RefPtr.h"
#include "util/String.h"

namespace QN_Util {

// The utility library's start-up and shut-down. They live with the 2D resources because start-up makes the
// default screen fonts.

// The one random object; null before start-up and after shut-down.
inline RefPtr<Random> RandomObject;

inline const String DefaultFontFace = "Tahoma";
// Sizes 5 and 20, plain and bold; null until start-up, and when a font cannot be made. The screens use the last
// three, the large plain font most.
inline RefPtr<Font2> DefaultFontSmall;
inline RefPtr<Font2> DefaultFontSmallBold;
inline RefPtr<Font2> DefaultFontLarge;
inline RefPtr<Font2> DefaultFontLargeBold;

// The utility library's debug log name; no file of that name is ever written. Start-up points
// the pointer at it (again, after a shut-down) and shut-down clears it.
inline const String UtilDebugLogName = "UtilDebug.txt";
inline const String* UtilDebugLog = &UtilDebugLogName;

// Seeds the C library generator and the engine's from the multimedia timer (first reading for the engine, second
// for the C library), resets the four draw counters, makes the random object and the default fonts. Always
// true: a font that cannot be made stays null. A second start-up replaces the random object.
bool InitUtilLibrary();
// Releases the library's references to the default fonts (a screen that still holds one keeps a valid font), stops
// the font manager and releases the random object. Always true; a second shut-down finds nothing to do.
bool ShutdownUtilLibrary();

} // namespace QN_Util
