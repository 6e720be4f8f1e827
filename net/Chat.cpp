#include "net/Chat.h"

#include "net/NetManager.h"
#include "net/PeerText.h"
#include "util/RefPtr.h"

#include <deque>

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 36;

[[maybe_unused]] const int registeredChat = RegisterClass_Chat();

struct ChatLog {
    std::deque<QN_Util::RefPtr<Chat>> lines;
    std::uint32_t limit = 0;
};

ChatLog& TheChatLog() {
    static ChatLog log;
    return log;
}

} // namespace

int RegisterClass_Chat() {
    return Chat::Register();
}

Chat::Chat(std::int32_t originatingPlayer, const QN_Util::String& text, std::int32_t recipient)
    : PeerMessage(kAnyPhase, kUnscheduled, originatingPlayer), text(CleanPeerText(text, kMaxTextBytes)),
      recipient(recipient) {}

int Chat::GetMemorySize() const {
    return Event::GetMemorySize() + text.Length() + kMemoryExtra;
}

void Chat::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr || (recipient != kEveryone && recipient != manager->LocalSlot())) {
        return;
    }
    time = manager->sessionClock;
    ChatLog& log = TheChatLog();
    log.lines.emplace_back(this);
    while (log.lines.size() > log.limit) {
        log.lines.pop_front();
    }
}

std::int32_t GetChatLogSize() {
    return static_cast<std::int32_t>(TheChatLog().lines.size());
}

void SetChatLogLimit(std::int32_t n) {
    TheChatLog().limit = static_cast<std::uint32_t>(n);
}

Chat* GetChatLogEntry(std::uint32_t i) {
    const ChatLog& log = TheChatLog();
    return i < log.lines.size() ? log.lines[i].Get() : nullptr;
}

void ClearChatLog() {
    TheChatLog().lines.clear();
}

} // namespace QN_Net
