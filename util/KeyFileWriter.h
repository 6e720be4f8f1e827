#pragma once

#include "platform/fs/FileSystem.h"
#include "util/String.h"

#include <cstdint>
#include <string>

namespace QN_Util {

// Writes keyed text files for the parser to read back (the battle editor's battle files). Every line goes out
// whole and is flushed at once, so the file is complete up to the last line written even when writing stops early.
// The bytes are code page 1252, numbers are written the same in every locale, and lines end in a line feed.
// A write answers false, writing nothing, when the file is not open, when the line would not read back as written
// (a line break anywhere, a double quote inside a text) or when the stream refuses it.
class KeyFileWriter {
public:
    // Relative to the current folder and inside it; set before Open.
    String file_name;

    // Replaces any file of that name; false when it cannot be opened.
    bool Open();
    // False when the file could not be closed whole.
    bool Close();

    bool WriteSection(const String& name);
    bool WriteInt(const String& key, std::int32_t value);
    bool WriteFloat(const String& key, double value);
    bool WritePair(const String& key, std::int32_t a, std::int32_t b);
    bool WriteVector(const String& key, float x, float y, float z);
    bool WriteText(const String& key, const String& text);
    bool WriteComment(const String& text);
    bool EndLine();

private:
    bool WriteLine(const std::string& line);

    platform::fs::FilePtr file;
};

} // namespace QN_Util
