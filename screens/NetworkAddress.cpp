/*
 * Checks a typed host address by cutting it at its dots and testing each piece on its own, and
 * fetches this machine's own address from the platform layer as text.
 */
#include "screens/NetworkAddress.h"

#include "platform/dplay/InterfaceAddress.h"

#include <string>

namespace screens {
namespace {

constexpr std::size_t kParts = 4;
constexpr std::size_t kMaxPartDigits = 3;
constexpr int kMaxPart = 255;

// Three digits reach 999 at most, so value cannot overflow: "256" fails at the last test, "01" on
// its leading zero.
bool IsValidPart(const std::u16string& part) {
    if (part.empty() || part.size() > kMaxPartDigits || (part.size() > 1 && part[0] == u'0')) {
        return false;
    }
    int value = 0;
    for (const char16_t digit : part) {
        if (digit < u'0' || digit > u'9') {
            return false;
        }
        value = value * 10 + (digit - u'0');
    }
    return value <= kMaxPart;
}

} // namespace

bool IsValidAddress(const QN_Util::String& address) {
    const std::u16string& text = address.Text();
    std::size_t parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find(u'.', start);
        const std::size_t end = dot == std::u16string::npos ? text.size() : dot;
        // A trailing dot, as in "1.2.3.", leaves an empty last piece, which IsValidPart refuses.
        if (++parts > kParts || !IsValidPart(text.substr(start, end - start))) {
            return false;
        }
        if (dot == std::u16string::npos) {
            return parts == kParts;
        }
        start = dot + 1;
    }
}

QN_Util::String GetLocalAddress() {
    return QN_Util::String(dplay::OutwardIPv4Address().c_str());
}

} // namespace screens
