#pragma once

#include "net/PeerMessage.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstdint>
#include <deque>

namespace QN_Net {

// One line of chat, typed in a chat panel or made by the host when a player joins or leaves. It executes on
// both machines; the one it is addressed to files it in the chat log.
class Chat : public PeerMessage<Chat> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "Chat"};
    static constexpr std::int32_t kEveryone = -2;
    static constexpr std::int32_t kNotFiled = -1;
    // The longest line kept from the other machine.
    static constexpr int kMaxTextBytes = 512;

    Chat() = default;
    Chat(std::int32_t originatingPlayer, const QN_Util::String& text, std::int32_t recipient);
    Chat(const Chat& other) = default;

    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Text(self.text, kMaxTextBytes);
        f.Int(self.recipient);
    }
    int GetMemorySize() const override;
    void Execute() override;

    const QN_Util::String& GetText() const { return text; }
    std::int32_t GetTime() const { return time; }

    QN_Util::String text;
    std::int32_t recipient = kEveryone;
    // Each machine's own session clock when it filed the line; never sent.
    std::int32_t time = kNotFiled;
};

// The lines one machine filed, oldest first, at most `limit` (0 until a panel sets it, which keeps nothing). Each
// machine's lock-step manager holds its own.
struct ChatLog {
    std::deque<QN_Util::RefPtr<Chat>> lines;
    std::uint32_t limit = 0;
};

// The chat log the chat panels show: the current manager's (see NetManager.h); none without one.
std::int32_t GetChatLogSize();
// Applies from the next filed line on; nothing is trimmed now.
void SetChatLogLimit(std::int32_t n);
// Null when i is not below the size.
Chat* GetChatLogEntry(std::uint32_t i);
void ClearChatLog();

int RegisterClass_Chat();

} // namespace QN_Net
