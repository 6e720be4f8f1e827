/*
 * Turns typed values into lines of a keyed file. Each value method first refuses text that would
 * break the line, then has KeyFileLines format it and passes the result to WriteLine, the one
 * place that touches the stream. Open must succeed before any write, and Close tells whether the
 * end of the file got out.
 */
#include "util/KeyFileWriter.h"

#include "util/KeyFileLines.h"

#include <cstdio>

namespace QN_Util {
namespace {

bool HasLineBreak(const String& text) {
    return text.Text().find_first_of(u"\r\n") != std::u16string::npos;
}

} // namespace

bool KeyFileWriter::Open() {
    // Binary mode keeps the line feed a single byte on Windows.
    file = platform::fs::OpenFile(file_name.ToChars(), "wb");
    return file != nullptr;
}

// The stream is released before fclose, so the holder cannot close it again; a second Close finds
// null and answers true.
bool KeyFileWriter::Close() {
    // The last bytes may only reach the disk at the close: a failed one leaves the file short.
    return file == nullptr || std::fclose(file.release()) == 0;
}

bool KeyFileWriter::WriteSection(const String& name) {
    return !HasLineBreak(name) && WriteLine(KeyFileLines::Section(name.ToChars()));
}

bool KeyFileWriter::WriteInt(const String& key, std::int32_t value) {
    return !HasLineBreak(key) && WriteLine(KeyFileLines::Int(key.ToChars(), value));
}

bool KeyFileWriter::WriteFloat(const String& key, double value) {
    return !HasLineBreak(key) && WriteLine(KeyFileLines::Float(key.ToChars(), value));
}

bool KeyFileWriter::WritePair(const String& key, std::int32_t a, std::int32_t b) {
    return !HasLineBreak(key) && WriteLine(KeyFileLines::Pair(key.ToChars(), a, b));
}

bool KeyFileWriter::WriteVector(const String& key, float x, float y, float z) {
    // The floats widen to double unrounded, so 0.1f comes out as 0.1000000015.
    return !HasLineBreak(key) && WriteLine(KeyFileLines::Vector(key.ToChars(), x, y, z));
}

bool KeyFileWriter::WriteText(const String& key, const String& text) {
    // The parser ends a text at its first double quote: one inside would cut the value short.
    if (HasLineBreak(key) || HasLineBreak(text) || text.Text().find(u'"') != std::u16string::npos) {
        return false;
    }
    return WriteLine(KeyFileLines::Text(key.ToChars(), text.ToChars()));
}

bool KeyFileWriter::WriteComment(const String& text) {
    return !HasLineBreak(text) && WriteLine(KeyFileLines::Comment(text.ToChars()));
}

bool KeyFileWriter::EndLine() {
    return WriteLine("");
}

bool KeyFileWriter::WriteLine(const std::string& line) {
    if (file == nullptr) {
        return false;
    }
    const std::string whole = line + "\n";
    // fwrite may only fill the buffer, so a full disk can first show at the flush; both results
    // count.
    return std::fwrite(whole.data(), 1, whole.size(), file.get()) == whole.size() && std::fflush(file.get()) == 0;
}

} // namespace QN_Util
