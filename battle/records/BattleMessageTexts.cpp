/*
 * Loads the message texts on first use and looks them up by id.
 */
#include "battle/records/BattleMessageTexts.h"

#include <array>

namespace battle {

const QN_Util::String& battle_message_text(int id) {
    static const std::array<QN_Util::String, message_text::kLast - message_text::kFirst + 1> texts = [] {
        std::array<QN_Util::String, message_text::kLast - message_text::kFirst + 1> loaded;
        // Slot 0 holds id 75, so id 77 sits at index 2.
        for (int index = 0; index < static_cast<int>(loaded.size()); ++index) {
            loaded[index] = QN_Util::String::FromResource(message_text::kFirst + index);
        }
        return loaded;
    }();
    // Static, because the function returns a reference that must outlive the call.
    static const QN_Util::String none;
    if (id < message_text::kFirst || id > message_text::kLast) {
        return none;
    }
    return texts[id - message_text::kFirst];
}

} // namespace battle
