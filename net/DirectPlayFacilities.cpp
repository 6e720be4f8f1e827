/*
 * Finds sessions on the network and joins one of them, for the client side of DirectPlayTransport.
 * FoundHostAnswer files each answer in foundHosts_ under foundLock_, ExpireFoundHosts drops hosts
 * that fell silent, and dp_connect_found_host turns one record into a connection. Browsing and
 * joining need a started client. The two calls that stop work in progress ask the peer and then
 * block on a condition variable until the stop is confirmed. Small lookups for message names,
 * default settings and the session name complete it.
 */
#include "net/DirectPlayTransport.h"

#include "platform/timer/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace QN_Net {
namespace {

// The longest that dp_cancel_connect and dp_browse_stop block for a confirmation; after it both
// return false.
constexpr auto kConfirmWait = std::chrono::milliseconds(30000);
constexpr std::int32_t kExpiryEveryMs = 500;
constexpr std::int32_t kSilentHostMs = 2000;
constexpr std::size_t kClientNameLimit = 31;

struct MessageName {
    std::uint32_t id;
    const char* name;
};

constexpr MessageName kMessageNames[] = {
    {0xFFFF0001, "DPN_MSGID_ADD_PLAYER_TO_GROUP"},
    {0xFFFF0002, "DPN_MSGID_APPLICATION_DESC"},
    {0xFFFF0003, "DPN_MSGID_ASYNC_OP_COMPLETE"},
    {0xFFFF0004, "DPN_MSGID_CLIENT_INFO"},
    {0xFFFF0005, "DPN_MSGID_CONNECT_COMPLETE"},
    {0xFFFF0006, "DPN_MSGID_CREATE_GROUP"},
    {0xFFFF0007, "DPN_MSGID_CREATE_PLAYER"},
    {0xFFFF0008, "DPN_MSGID_DESTROY_GROU"},
    {0xFFFF0009, "DPN_MSGID_DESTROY_PLAYER"},
    {0xFFFF000A, "DPN_MSGID_ENUM_HOSTS_QUERY"},
    {0xFFFF000B, "DPN_MSGID_ENUM_HOSTS_RESPONSE"},
    {0xFFFF000C, "DPN_MSGID_GROUP_INFO"},
    {0xFFFF000D, "DPN_MSGID_HOST_MIGRATE"},
    {0xFFFF000E, "DPN_MSGID_INDICATE_CONNECT"},
    {0xFFFF000F, "DPN_MSGID_INDICATED_CONNECT_ABORTED"},
    {0xFFFF0010, "DPN_MSGID_PEER_INFO"},
    {0xFFFF0011, "DPN_MSGID_RECEIVE"},
    {0xFFFF0012, "DPN_MSGID_REMOVE_PLAYER_FROM_GROUP"},
    {0xFFFF0013, "DPN_MSGID_RETURN_BUFFER"},
    {0xFFFF0014, "DPN_MSGID_SEND_COMPLETE"},
    {0xFFFF0015, "DPN_MSGID_SERVER_INFO"},
    {0xFFFF0016, "DPN_MSGID_TERMINATE_SESSION"},
};

std::int32_t Now() {
    return static_cast<std::int32_t>(platform::timer::TimeGetTime());
}

} // namespace

// The result is always a string literal, so it stays valid for the whole run and must not be
// freed.
const char* dp_message_name(std::uint32_t id) {
    for (const MessageName& entry : kMessageNames) {
        if (entry.id == id) {
            return entry.name;
        }
    }
    return "UNKNOWN MESSAGE";
}

// Records are keyed by instance identifier: a host that answers again refreshes its record in
// place, so a session is listed once.
void DirectPlayTransport::FoundHostAnswer(const dplay::Message& message) {
    const std::lock_guard lock(foundLock_);
    auto record = std::find_if(foundHosts_.begin(), foundHosts_.end(), [&](const dp_found_host& host) {
        return host.instanceGuid == message.session.instance;
    });
    if (record == foundHosts_.end()) {
        // New records go to the front because dp_connect joins the front one.
        foundHosts_.emplace_front();
        record = foundHosts_.begin();
    }
    record->sessionName = dplay::wire::CleanName(message.session.name, kNameLimit);
    // The address is the one the answer came from. The port is kept as decimal text, 20000 as
    // "20000", and dp_connect_found_host parses it back.
    record->hostAddress = {1, {}, {{"hostname", message.senderHost}, {"port", std::to_string(message.senderPort)}}};
    record->deviceAddress = clientDevice_;
    record->applicationGuid = message.session.application;
    record->instanceGuid = message.session.instance;
    record->maxPlayers = message.session.maxPlayers;
    record->currentPlayers = message.session.currentPlayers;
    record->latency = message.latencyMs;
    // The counter rises on repeated answers too, so it orders records by latest answer and not by
    // first appearance.
    record->sequence = foundCounter_++;
    record->lastSeen = Now();
}

// Without a completion callback the result is final on return. With one, true only means that the
// attempt is under way. A non-empty password is refused before anything changes.
bool DirectPlayTransport::dp_connect_found_host(const QN_Util::String& name, const dp_found_host& host,
                                                const std::string& password, const void* /*data*/,
                                                std::int32_t /*size*/, const dp_connect_complete& complete,
                                                const dp_callback& callback) {
    if (!clientStarted_ || !password.empty()) {
        return false;
    }
    // Whatever an earlier session left queued must not be read as coming from this one.
    clientSide_.Empty();
    const dplay::JoinIdentity identity = Identity(name, kClientNameLimit);
    clientName_ = identity.name;
    // Both callbacks are stored before Connect, so they are in place for whatever the attempt
    // brings.
    connectComplete_ = complete;
    clientCallback_ = callback;
    const std::string* hostName = host.hostAddress.Component("hostname");
    const std::string* hostPort = host.hostAddress.Component("port");
    if (hostName == nullptr || hostPort == nullptr) {
        return false;
    }
    const auto port = static_cast<std::uint16_t>(std::stoi(*hostPort));
    const dplay::Result result = client_->Connect(*hostName, port, identity, !complete);
    if (complete) {
        return result == dplay::E_PENDING || result >= 0;
    }
    if (result == dplay::DPN_OK) {
        connected_ = true;
        // The completion that the object also files only repeats what the call answered.
        const std::lock_guard lock(clientSide_.systemLock);
        std::erase_if(clientSide_.system,
                      [](const dplay::Message& m) { return m.id == dplay::DPN_MSGID_CONNECT_COMPLETE; });
        return true;
    }
    // Only these three refusals are kept for dp_last_connect_error; other failures leave its value
    // as it was.
    if (result == dplay::DPNERR_SESSIONFULL || result == dplay::kVersionMismatch || result == dplay::kDataMismatch) {
        lastConnectError_ = result;
    }
    return false;
}

bool DirectPlayTransport::dp_cancel_connect() {
    if (connected_ || !clientStarted_) {
        return false;
    }
    // The flags are set before the peer is asked, so that an early answer is not wiped out. The
    // lock is released during the call, and the wait tests cancelAnswered_ first, so an answer
    // that came before the wait still counts.
    std::unique_lock lock(cancelLock_);
    cancelPending_ = true;
    cancelAnswered_ = false;
    lock.unlock();
    const bool asked = client_->CancelConnect() == dplay::DPN_OK;
    lock.lock();
    const bool answered = asked && cancelDone_.wait_for(lock, kConfirmWait, [this] { return cancelAnswered_; });
    cancelPending_ = false;
    if (!answered) {
        return false;
    }
    // The completion callback is dropped only after a confirmed cancel; on a refusal or timeout it
    // stays, as the attempt may still finish.
    connectComplete_ = nullptr;
    return true;
}

bool DirectPlayTransport::dp_browse_start(const dp_hosts_changed& changed) {
    if (!clientStarted_) {
        return false;
    }
    const std::string* hostName = clientHost_.Component("hostname");
    const std::string* hostPort = clientHost_.Component("port");
    {
        // The old list goes and the callback is set before enumeration starts, since answers may
        // arrive at once. The scope frees the lock before the peer is called.
        const std::lock_guard lock(foundLock_);
        foundHosts_.clear();
        hostsChanged_ = changed;
    }
    // These bytes must equal kApplicationGuid in DirectPlayTransport.cpp, or browsing and hosting
    // no longer meet.
    if (hostName == nullptr || hostPort == nullptr ||
        client_->EnumHosts(
            *hostName, static_cast<std::uint16_t>(std::stoi(*hostPort)),
            {0x5a, 0x2e, 0x91, 0x47, 0x0c, 0x3b, 0x4d, 0x18, 0x9f, 0x61, 0xa4, 0x7e, 0x22, 0xd0, 0x13, 0x8b},
            3 * dplay::kEnumRetryMs, true) != dplay::DPNSUCCESS_PENDING) {
        const std::lock_guard lock(foundLock_);
        hostsChanged_ = nullptr;
        return false;
    }
    const std::lock_guard lock(foundLock_);
    enumerationActive_ = true;
    browsing_ = true;
    // A negative value makes the next ExpireFoundHosts only note the time.
    lastExpiry_ = -1;
    return true;
}

bool DirectPlayTransport::dp_browse_stop() {
    if (!browsing_) {
        return false;
    }
    std::unique_lock lock(foundLock_);
    browseStopAnswered_ = false;
    lock.unlock();
    const bool asked = client_->CancelEnumeration() == dplay::DPN_OK;
    lock.lock();
    // If the peer refuses or the wait runs out, browsing_ and the callback stay set, so the stop
    // can be tried again.
    if (!asked || !browseStopped_.wait_for(lock, kConfirmWait, [this] { return browseStopAnswered_; })) {
        return false;
    }
    enumerationActive_ = false;
    hostsChanged_ = nullptr;
    browsing_ = false;
    return true;
}

// Passes run at least 500 ms apart. If the first call notes 10000, one at 10400 returns and one at
// 10500 checks: a host last seen at 8400 (2100 ms ago) goes, one seen at 8500 (exactly 2000)
// stays.
void DirectPlayTransport::ExpireFoundHosts() {
    const std::int32_t now = Now();
    if (lastExpiry_ < 0) {
        lastExpiry_ = now;
        return;
    }
    if (now - lastExpiry_ < kExpiryEveryMs) {
        return;
    }
    lastExpiry_ = now;
    std::unique_lock lock(foundLock_);
    const std::size_t removed =
        std::erase_if(foundHosts_, [&](const dp_found_host& host) { return now - host.lastSeen > kSilentHostMs; });
    // The callback gets null once the list is empty. It must not take foundLock_ again, for
    // instance through dp_found_hosts_lock, because std::mutex is not recursive.
    const dp_hosts_changed changed = hostsChanged_;
    const dp_found_host* head = foundHosts_.empty() ? nullptr : &foundHosts_.front();
    if (removed > 0 && changed) {
        // Called under the lock, as the list head is only valid while it is held.
        changed(head);
    }
}

// The lock is held on return even when the result is null, so each call needs a
// dp_found_hosts_unlock on the same thread. Record pointers are good only until then.
const dp_found_host* DirectPlayTransport::dp_found_hosts_lock() {
    foundLock_.lock();
    return foundHosts_.empty() ? nullptr : &foundHosts_.front();
}

void DirectPlayTransport::dp_found_hosts_unlock() {
    foundLock_.unlock();
}

// Takes no lock itself: call it between dp_found_hosts_lock and dp_found_hosts_unlock, and use the
// result before unlocking.
const dp_found_host* DirectPlayTransport::dp_find_found_host(const dplay::Guid& instance) const {
    for (const dp_found_host& host : foundHosts_) {
        if (host.instanceGuid == instance) {
            return &host;
        }
    }
    return nullptr;
}

// Provider 0 is not in the list dp_startup builds, so a caller must pick another kind before
// hosting with these values.
void DirectPlayTransport::dp_settings_defaults(dp_settings& settings) const {
    settings = dp_settings{};
    settings.provider = 0;
    settings.adapter = 1;
    settings.hostAddress = "";
    settings.port = 20000;
    settings.phoneNumber = "";
    settings.baudRate = 57600;
    settings.stopBits = 0;
    settings.parity = 0;
    settings.flowControl = 4;
    // Serial and modem providers do not exist here, so their first adapters' names stay empty.
    settings.modemName = "";
    settings.comportName = "";
}

// Never truncates: a five-character name needs a size of at least 6, and with less the buffer is
// left untouched.
bool DirectPlayTransport::dp_session_name(char* out, std::size_t size) const {
    if (out == nullptr || sessionName_.size() + 1 > size) {
        return false;
    }
    std::snprintf(out, size, "%s", sessionName_.c_str());
    return true;
}

} // namespace QN_Net
