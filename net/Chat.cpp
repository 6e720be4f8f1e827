/*
 * Files executed chat lines in the current manager's log and lets the panels read, limit and clear
 * that log, with every access allowing for there being no manager.
 */
#include "net/Chat.h"

#include "net/NetManager.h"
#include "net/PeerText.h"
#include "util/RefPtr.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 36;

[[maybe_unused]] const int registeredChat = RegisterClass_Chat();

ChatLog* CurrentChatLog() {
    return TheNetManager != nullptr ? &TheNetManager->chatLog : nullptr;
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
    ChatLog& log = manager->chatLog;
    // The log shares this very event instead of copying it, so the event must be one a RefPtr can
    // own.
    log.lines.emplace_back(this);
    // With limit 2, a third line pushes out the first.
    while (log.lines.size() > log.limit) {
        log.lines.pop_front();
    }
}

std::int32_t GetChatLogSize() {
    const ChatLog* log = CurrentChatLog();
    return log != nullptr ? static_cast<std::int32_t>(log->lines.size()) : 0;
}

void SetChatLogLimit(std::int32_t n) {
    if (ChatLog* log = CurrentChatLog()) {
        // A negative n wraps round: -1 becomes 4294967295, in effect no limit.
        log->limit = static_cast<std::uint32_t>(n);
    }
}

Chat* GetChatLogEntry(std::uint32_t i) {
    const ChatLog* log = CurrentChatLog();
    // The pointer is borrowed; the log's reference may go with the next trim or clear.
    return log != nullptr && i < log->lines.size() ? log->lines[i].Get() : nullptr;
}

void ClearChatLog() {
    if (ChatLog* log = CurrentChatLog()) {
        log->lines.clear();
    }
}

} // namespace QN_Net
