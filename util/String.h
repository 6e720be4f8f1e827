#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace QN_Util {

// The program's text type: UTF-16 code units with plain value semantics. Every 8-bit text it takes or gives
// is code page 1252, one byte per character; a character that page cannot express becomes '?'.
class String {
public:
    String() = default;
    // 8-bit text up to its first zero byte; null gives the empty string.
    String(const char* text);
    String(const char16_t* text);
    explicit String(std::u16string text) : text_(std::move(text)) {}

    // Copies share nothing, not even the 8-bit and wide copies handed out by ToChars and ToWideChars.
    String(const String& other) : text_(other.text_) {}
    String(String&& other) noexcept : text_(std::move(other.text_)) {}
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String() = default;

    static String FromChar(char c);
    static String FromUChar(unsigned char c);
    static String FromWChar(char16_t c);
    static String FromInt(std::int32_t value);
    static String FromUInt(std::uint32_t value);
    // Long values are 32 bits wide, as in every file and message of the program.
    static String FromLong(std::int32_t value) { return FromInt(value); }
    static String FromULong(std::uint32_t value) { return FromUInt(value); }
    static String FromInt64(std::int64_t value);
    static String FromUInt64(std::uint64_t value);
    // The text C's "%.*g" gives, whatever the process locale.
    static String FromDouble(double value, int precision);
    // The string-table text of the id in the program's language; empty when there is none.
    static String FromResource(int id);

    const std::u16string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }

    String& operator+=(const String& other);
    friend String operator+(const String& left, const String& right);
    friend bool operator==(const String& left, const String& right) { return left.text_ == right.text_; }
    friend std::strong_ordering operator<=>(const String& left, const String& right) {
        return left.text_ <=> right.text_;
    }

    // A zero-terminated 8-bit (or wide) copy owned by this string, valid until the next call of the same
    // function on it or its destruction.
    const char* ToChars() const;
    const char16_t* ToWideChars() const;
    // Converts up to `count` characters from `index` into `buffer` without a terminator; the range is cut to
    // the text and to the buffer. Returns the number written.
    int CopyToChars(std::span<char> buffer, int count, int index) const;
    int CopyToWideChars(std::span<char16_t> buffer, int count, int index) const;

    // Out-of-range requests change nothing (Erase, Insert) or give the empty string (Mid).
    void Erase(int index, int count);
    String Mid(int index, int count) const;
    void Insert(const String& text, int index);
    // Case-sensitive: the first occurrence. Case-insensitive (letters A-Z only): the LAST occurrence, so
    // "ab" in "abcab" is found at 0 with case and at 3 without; callers depend on both answers.
    bool Find(int& position, const String& pattern, bool caseSensitive) const;

    // Numbers as C's "%d" and "%f" scan them from the start of the text, locale-free; 0 when there is none.
    // Integers beyond 32 bits are clamped to the nearest 32-bit value.
    std::int32_t ToInt() const;
    float ToFloat() const;
    String ToUpper() const;
    String ToLower() const;

    // File-name parts; a separator is '\' or '/'. GetDirectory keeps the final separator.
    String GetFileName() const;
    String GetDirectory() const;
    // Everything before the last '.', wherever it is (separators do not stop the search).
    String StripExtension() const;

private:
    // The part of the text a copy of `count` characters from `index` into `capacity` units takes.
    std::u16string_view CopyRange(std::size_t capacity, int count, int index) const;

    std::u16string text_;
    mutable std::unique_ptr<char[]> narrowCache_;
    mutable std::unique_ptr<char16_t[]> wideCache_;
};

// The same rules, writing into `out`; `out` may be `path` itself.
void GetFileNamePart(const String& path, String& out);
void GetDirectoryPart(const String& path, String& out);
void StripFileExtension(const String& path, String& out);

} // namespace QN_Util
