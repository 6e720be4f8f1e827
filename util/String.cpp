/*
 * Keeps text as UTF-16 units and goes through code page 1252 only where bytes are needed: narrow
 * copies, case mapping, number scanning and number formatting. Searching, cutting, joining and
 * path splitting work on the units directly. Positions and counts are checked before the standard
 * string calls, which would throw on a start beyond the end. ToChars and ToWideChars each keep
 * their latest copy in a cache of their own, and assignment leaves both caches alone.
 */
#include "util/String.h"

#include "platform/codepage/CodePage.h"
#include "util/ScanText.h"
#include "util/StringTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace QN_Util {
namespace {

using platform::codepage::CodePage;

std::string ToCodePage(std::u16string_view text) {
    return platform::codepage::FromUtf16(text, CodePage::Windows1252);
}

// Room for the digits and the sign of any 64-bit integer.
constexpr std::size_t kIntegerTextSize = 24;
// printf's precision when none is given, the largest that can still change the text, and room for the sign, the
// point and the exponent around the digits.
constexpr int kDefaultPrecision = 6;
constexpr int kLargestPrecision = 1000;
constexpr std::size_t kRoomAroundDigits = 32;

// Case pairs of code page 1252 beyond ASCII: the accented capitals and their small forms a fixed distance above
// (but for the multiplication and division signs among them), S, OE and Z with caron, and Y with diaeresis.
constexpr unsigned char kFirstAccentedCapital = 0xC0;
constexpr unsigned char kLastAccentedCapital = 0xDE;
constexpr unsigned char kMultiplicationSign = 0xD7;
constexpr unsigned char kFirstAccentedSmall = 0xE0;
constexpr unsigned char kLastAccentedSmall = 0xFE;
constexpr unsigned char kDivisionSign = 0xF7;
// The distance is 32 for ASCII and accented letters alike, so 0xC9 pairs with 0xE9 just as 'A'
// pairs with 'a'.
constexpr unsigned char kCaseDistance = 'a' - 'A';
constexpr unsigned char kCapitalSCaron = 0x8A;
constexpr unsigned char kCapitalOE = 0x8C;
constexpr unsigned char kCapitalZCaron = 0x8E;
constexpr unsigned char kCaronCaseDistance = 0x10;
constexpr unsigned char kSmallSCaron = kCapitalSCaron + kCaronCaseDistance;
constexpr unsigned char kSmallOE = kCapitalOE + kCaronCaseDistance;
constexpr unsigned char kSmallZCaron = kCapitalZCaron + kCaronCaseDistance;
constexpr unsigned char kCapitalYDiaeresis = 0x9F;
constexpr unsigned char kSmallYDiaeresis = 0xFF;

// The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of room.
// It writes no terminator, so the view must end at result.ptr.
template <class Integer>
String FromInteger(Integer value) {
    std::array<char, kIntegerTextSize> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return String(platform::codepage::ToUtf16(std::string_view(digits.data(), result.ptr), CodePage::Windows1252));
}

// Inverse of LowerByte: 0xE9 becomes 0xC9 and 0x9A becomes 0x8A, while 0xF7, the division sign,
// falls through the switch unchanged. 0xFF lies outside the accented range because its capital,
// 0x9F, is not 32 below it.
unsigned char UpperByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= kFirstAccentedSmall && c <= kLastAccentedSmall && c != kDivisionSign)) {
        return static_cast<unsigned char>(c - kCaseDistance);
    }
    switch (c) {
        case kSmallSCaron:
        case kSmallOE:
        case kSmallZCaron:
            return static_cast<unsigned char>(c - kCaronCaseDistance);
        case kSmallYDiaeresis:
            return kCapitalYDiaeresis;
        default:
            return c;
    }
}

unsigned char LowerByte(unsigned char c) {
    // The capital range stops at 0xDE, so 0xDF, the sharp s, stays as it is in both directions.
    if ((c >= 'A' && c <= 'Z') ||
        (c >= kFirstAccentedCapital && c <= kLastAccentedCapital && c != kMultiplicationSign)) {
        return static_cast<unsigned char>(c + kCaseDistance);
    }
    switch (c) {
        case kCapitalSCaron:
        case kCapitalOE:
        case kCapitalZCaron:
            return static_cast<unsigned char>(c + kCaronCaseDistance);
        case kCapitalYDiaeresis:
            return kSmallYDiaeresis;
        default:
            return c;
    }
}

// Takes the text to bytes and back, so a character outside the code page comes back as '?' rather
// than unchanged. Each byte maps to one byte, which lets the transform work in place.
String MapBytes(const String& text, unsigned char (*map)(unsigned char)) {
    std::string bytes = ToCodePage(text.Text());
    std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                   [map](char c) { return static_cast<char>(map(static_cast<unsigned char>(c))); });
    return String(platform::codepage::ToUtf16(bytes, CodePage::Windows1252));
}

// Narrower than LowerByte: accented letters pass through, so a search without case still tells
// their capitals from their small forms.
char16_t LowerAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::size_t LastSeparator(const std::u16string& text) {
    return text.find_last_of(u"\\/");
}

} // namespace

String::String(const char* text) {
    if (text != nullptr) {
        text_ = platform::codepage::ToUtf16(text, CodePage::Windows1252);
    }
}

String::String(const char16_t* text) {
    if (text != nullptr) {
        text_ = text;
    }
}

// Only the text is taken over. The caches stay, so a pointer that ToChars gave earlier still shows
// the old text until ToChars is called again.
String& String::operator=(const String& other) {
    text_ = other.text_;
    return *this;
}

// The source keeps its caches, so pointers it handed out stay valid for as long as it lives and is
// not asked again.
String& String::operator=(String&& other) noexcept {
    text_ = std::move(other.text_);
    return *this;
}

String String::FromChar(char c) {
    return FromWChar(platform::codepage::DecodeByte(static_cast<unsigned char>(c), CodePage::Windows1252));
}

// The value is used as a UTF-16 unit without decoding, unlike in FromChar: byte 0x80 gives the
// euro sign there but U+0080 here.
String String::FromUChar(unsigned char c) {
    return FromWChar(c);
}

// A zero unit is kept as a character, so the result then has length 1 and is not empty.
String String::FromWChar(char16_t c) {
    return String(std::u16string(1, c));
}

String String::FromInt(std::int32_t value) {
    return FromInteger(value);
}

String String::FromUInt(std::uint32_t value) {
    return FromInteger(value);
}

String String::FromInt64(std::int64_t value) {
    return FromInteger(value);
}

String String::FromUInt64(std::uint64_t value) {
    return FromInteger(value);
}

String String::FromDouble(double value, int precision) {
    // printf treats a negative precision as none given (6). No double has more than 767 significant
    // digits, so a larger precision changes nothing, and the text never needs more than the digits plus
    // sign, point and exponent.
    const int digits = precision < 0 ? kDefaultPrecision : std::min(precision, kLargestPrecision);
    // At the default precision of 6 this is 38 characters, and at the largest 1032. The text is
    // cut to what to_chars wrote before it is converted.
    std::string text(static_cast<std::size_t>(digits) + kRoomAroundDigits, '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, digits);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return String(text.c_str());
}

// The language offset is added to the id before the lookup. The returned length isn't needed,
// since the buffer is always terminated, even when no entry matches.
String String::FromResource(int id) {
    std::array<char16_t, kStringResourceBufferSize> buffer{};
    LoadStringResource(id + kLanguageOffsets[kProgramLanguage], buffer);
    return String(buffer.data());
}

String& String::operator+=(const String& other) {
    text_ += other.text_;
    return *this;
}

String operator+(const String& left, const String& right) {
    return String(left.text_ + right.text_);
}

// Makes a new copy on every call, even if the text has not changed, so the previous pointer dies
// each time. The extra byte copied is the terminator.
const char* String::ToChars() const {
    const std::string bytes = ToCodePage(text_);
    auto copy = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
    narrowCache_ = std::move(copy);
    return narrowCache_.get();
}

const char16_t* String::ToWideChars() const {
    auto copy = std::make_unique<char16_t[]>(text_.size() + 1);
    std::copy(text_.begin(), text_.end(), copy.get());
    copy[text_.size()] = u'\0';
    wideCache_ = std::move(copy);
    return wideCache_.get();
}

// An index equal to the length is allowed and gives an empty range. Capacity limits the count
// first, then substr cuts at the end of the text: for "Panzer", capacity 4, count 10 and index 3,
// the length becomes 4 and the result is "zer".
std::u16string_view String::CopyRange(std::size_t capacity, int count, int index) const {
    if (index < 0 || index > Length() || count < 1) {
        return {};
    }
    const std::size_t length = std::min(static_cast<std::size_t>(count), capacity);
    return std::u16string_view(text_).substr(static_cast<std::size_t>(index), length);
}

int String::CopyToChars(std::span<char> buffer, int count, int index) const {
    // The range is cut to the buffer in UTF-16 units before converting, which is enough because a
    // character takes one byte in this code page.
    const std::string bytes = ToCodePage(CopyRange(buffer.size(), count, index));
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    return static_cast<int>(bytes.size());
}

int String::CopyToWideChars(std::span<char16_t> buffer, int count, int index) const {
    const std::u16string_view range = CopyRange(buffer.size(), count, index);
    std::copy(range.begin(), range.end(), buffer.begin());
    return static_cast<int>(range.size());
}

void String::Erase(int index, int count) {
    // The sum is taken in 64 bits, so a large index and count cannot overflow int and slip past
    // the check.
    if (index < 0 || count < 0 || static_cast<std::int64_t>(index) + count > Length()) {
        return;
    }
    text_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
}

String String::Mid(int index, int count) const {
    // The whole range must lie inside the text: Mid(1, 5) of "abc" gives the empty string, not
    // "bc".
    if (index < 0 || count < 1 || static_cast<std::int64_t>(index) + count > Length()) {
        return String();
    }
    std::u16string part = text_.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    // Ends the part at its first zero unit. With none, find gives npos, the largest size, and min
    // keeps the full length.
    part.resize(std::min(part.size(), part.find(u'\0')));
    return String(std::move(part));
}

void String::Insert(const String& text, int index) {
    // An index equal to the length passes and appends.
    if (index < 0 || index > Length()) {
        return;
    }
    text_.insert(static_cast<std::size_t>(index), text.text_);
}

bool String::Find(int& position, const String& pattern, bool caseSensitive) const {
    // The position is 0 after a failed search too, so only the return value tells a miss from a
    // match at the start.
    position = 0;
    if (caseSensitive) {
        const std::size_t found = text_.find(pattern.text_);
        if (found == std::u16string::npos) {
            return false;
        }
        position = static_cast<int>(found);
        return true;
    }
    if (pattern.text_.size() > text_.size()) {
        return false;
    }
    const auto sameLetter = [](char16_t a, char16_t b) { return LowerAsciiLetter(a) == LowerAsciiLetter(b); };
    bool found = false;
    // The loop does not stop at a match, because each later one must overwrite the position. An
    // empty pattern matches at every start and so ends at the text's length, whereas the search
    // with case finds it at 0.
    for (std::size_t start = 0; start + pattern.text_.size() <= text_.size(); ++start) {
        if (std::equal(pattern.text_.begin(), pattern.text_.end(), text_.begin() + static_cast<std::ptrdiff_t>(start),
                       sameLetter)) {
            position = static_cast<int>(start);
            found = true;
        }
    }
    return found;
}

std::int32_t String::ToInt() const {
    std::size_t position = 0;
    return ScanDecimal(ToCodePage(text_), position).value_or(0);
}

float String::ToFloat() const {
    return ScanFloat(ToCodePage(text_));
}

String String::ToUpper() const {
    return MapBytes(*this, UpperByte);
}

String String::ToLower() const {
    return MapBytes(*this, LowerByte);
}

// A path that ends in a separator gives an empty name.
String String::GetFileName() const {
    const std::size_t separator = LastSeparator(text_);
    return separator == std::u16string::npos ? *this : String(text_.substr(separator + 1));
}

// Without a separator the whole text comes back, not an empty directory, so "tank.anm" gives
// itself both here and from GetFileName.
String String::GetDirectory() const {
    const std::size_t separator = LastSeparator(text_);
    return separator == std::u16string::npos ? *this : String(text_.substr(0, separator + 1));
}

// For "maps.v2\tank" the last dot is in the folder name, so the result is "maps".
String String::StripExtension() const {
    const std::size_t dot = text_.rfind(u'.');
    return dot == std::u16string::npos ? *this : String(text_.substr(0, dot));
}

// The result is complete before it is assigned, which is what lets `out` be `path` itself, here
// and in the two functions below.
void GetFileNamePart(const String& path, String& out) {
    out = path.GetFileName();
}

void GetDirectoryPart(const String& path, String& out) {
    out = path.GetDirectory();
}

void StripFileExtension(const String& path, String& out) {
    out = path.StripExtension();
}

} // namespace QN_Util
