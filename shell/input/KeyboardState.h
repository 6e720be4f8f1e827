#pragma once

#include "shell/input/KeyRecord.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace shell {

// Set by every key press and typed character; the window stack's key pass clears it.
inline bool KeyEventPending = false;

// The 256 keys by DirectInput key code, and the text typed since the last step.
class KeyboardState {
public:
    static constexpr std::int32_t kKeyCount = 256;

    // Codes outside the table are ignored.
    void Press(std::int32_t keyCode);
    void Release(std::int32_t keyCode);
    // The key went down during this step: the screens' one-shot commands.
    bool IsKeyDown(std::int32_t keyCode) const;
    static bool HasKeyEvent() { return KeyEventPending; }
    // One character message.
    void AppendChar(char16_t character);
    const QN_Util::String& GetText() const { return typedText; }
    void ResetStep();

    const KeyRecord& Key(std::int32_t keyCode) const;

    std::array<KeyRecord, kKeyCount> keys{};
    QN_Util::String typedText;
};

} // namespace shell
