/*
 * Filters and shortens text in a single pass over its UTF-16 units.
 */
#include "net/PeerText.h"

#include <string>

namespace QN_Net {

QN_Util::String CleanPeerText(const QN_Util::String& text, int maxBytes) {
    std::u16string kept;
    for (const char16_t c : text.Text()) {
        // Counts kept characters only, so dropped ones use up none of the limit: a, tab, b, c, d
        // with a limit of 3 gives abc.
        if (static_cast<int>(kept.size()) >= maxBytes) {
            break;
        }
        if (c >= u' ' && c != u'\x7F') {
            kept.push_back(c);
        }
    }
    return QN_Util::String(std::move(kept));
}

} // namespace QN_Net
