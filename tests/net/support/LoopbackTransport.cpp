/*
 * Passes messages and session events between two transports in one process. Sending puts bytes
 * straight into the other end's inbox, and joining or leaving queues an event there; the
 * receiver's pump then counts down delays and runs its callback. The line object holds the delay,
 * drop, replacement and cut settings that the sending side consults.
 */
#include "tests/net/support/LoopbackTransport.h"

namespace nettest {

void LoopbackTransport::dp_pump() {
    // Delays count in the receiver's pumps: a message sent with delay 2 becomes readable after its
    // second pump, one with delay 0 at once.
    for (Arrival& arrival : inbox_) {
        if (arrival.pumps > 0) {
            --arrival.pumps;
        }
    }
    while (!sessionEvents_.empty()) {
        const auto [code, name] = sessionEvents_.front();
        // Taken off the queue before the callback runs, so a callback that leads to further events
        // does not disturb the one in hand.
        sessionEvents_.pop_front();
        QN_Net::dp_player entry;
        entry.name = name;
        if (callback_) {
            callback_(code, &entry);
        }
        // As over the network, a client that has heard of its lost link is no longer connected; what arrived before
        // it can still be read.
        if (code == QN_Net::DP_EVENT_CONNECTION_LOST && !serverStarted_) {
            connected_ = false;
        }
    }
}

bool LoopbackTransport::dp_host(const QN_Util::String& playerName, const QN_Net::dp_settings&, std::int32_t,
                                const QN_Net::dp_callback& callback) {
    playerName_ = playerName;
    callback_ = callback;
    connected_ = true;
    serverStarted_ = true;
    return true;
}

bool LoopbackTransport::dp_connect(const QN_Util::String&, std::int32_t, const QN_Util::String& playerName,
                                   const QN_Net::dp_callback& callback) {
    LoopbackTransport& host = line_.Other(side_);
    if (!host.serverStarted_ || host.connected_ == false) {
        return false;
    }
    playerName_ = playerName;
    callback_ = callback;
    connected_ = true;
    host.sessionEvents_.emplace_back(QN_Net::DP_EVENT_PLAYER_JOINED, playerName);
    return true;
}

void LoopbackTransport::dp_shutdown() {
    if (!connected_) {
        return;
    }
    connected_ = false;
    serverStarted_ = false;
    inbox_.clear();
    LoopbackTransport& other = line_.Other(side_);
    // After a cut, the ends that were connected already have their lost-connection event, so
    // closing must not add a second.
    if (other.connected_ && !line_.cut_) {
        other.sessionEvents_.emplace_back(QN_Net::DP_EVENT_CONNECTION_LOST, playerName_);
    }
}

bool LoopbackTransport::dp_send(std::span<const std::uint8_t> message) {
    LoopbackTransport& other = line_.Other(side_);
    if (!connected_ || !other.connected_ || line_.cut_) {
        return false;
    }
    ++line_.sent_[side_];
    // A dropped message still counts as sent and reports success, so the sender cannot tell; a
    // pending replacement stays for the next message.
    if (line_.drop_[side_]) {
        line_.drop_[side_] = false;
        return true;
    }
    std::vector<std::uint8_t> bytes(message.begin(), message.end());
    if (!line_.replace_[side_].empty()) {
        bytes = std::move(line_.replace_[side_]);
        line_.replace_[side_].clear();
    }
    other.inbox_.push_back({std::move(bytes), line_.delay_[side_]});
    return true;
}

bool LoopbackTransport::dp_receive(std::vector<std::uint8_t>& message) {
    // Looks at the front alone, so a delayed message holds back the later ones and the order is
    // kept.
    if (inbox_.empty() || inbox_.front().pumps > 0) {
        return false;
    }
    message = std::move(inbox_.front().bytes);
    inbox_.pop_front();
    return true;
}

void LoopbackLine::Cut() {
    cut_ = true;
    for (LoopbackTransport* end : {&host, &client}) {
        end->inbox_.clear();
        if (end->connected_) {
            end->sessionEvents_.emplace_back(QN_Net::DP_EVENT_CONNECTION_LOST, QN_Util::String());
        }
    }
}

} // namespace nettest
