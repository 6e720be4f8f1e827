#pragma once

#include "net/Transport.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace nettest {

// Two machines' transports joined in memory: what one sends, the other receives on its next pump, unless the
// test holds it back for some pumps, drops it or cuts the line. Session events reach the callbacks on the pump,
// as the real transport delivers them.
class LoopbackLine;

class LoopbackTransport : public QN_Net::Transport {
public:
    LoopbackTransport(LoopbackLine& line, int side) : line_(line), side_(side) {}

    void dp_pump() override;
    bool dp_is_connected() const override { return connected_; }
    bool dp_is_server_started() const override { return serverStarted_; }
    bool dp_host(const QN_Util::String& playerName, const QN_Net::dp_settings& settings, std::int32_t maxPlayers,
                 const QN_Net::dp_callback& callback) override;
    bool dp_connect(const QN_Util::String& hostAddress, std::int32_t port, const QN_Util::String& playerName,
                    const QN_Net::dp_callback& callback) override;
    void dp_shutdown() override;
    bool dp_send(std::span<const std::uint8_t> message) override;
    bool dp_receive(std::vector<std::uint8_t>& message) override;

    // Messages arrive in order; each waits `pumps` pumps of the receiver before it can be taken.
    struct Arrival {
        std::vector<std::uint8_t> bytes;
        int pumps = 0;
    };

private:
    friend class LoopbackLine;

    LoopbackLine& line_;
    int side_;
    bool connected_ = false;
    bool serverStarted_ = false;
    QN_Net::dp_callback callback_;
    QN_Util::String playerName_;
    std::deque<Arrival> inbox_;
    std::deque<std::pair<std::int32_t, QN_Util::String>> sessionEvents_;
};

class LoopbackLine {
public:
    LoopbackLine() : host(*this, 0), client(*this, 1) {}

    // Holds every message the side sends from now on for `pumps` pumps of its receiver.
    void DelayFrom(int side, int pumps) { delay_[side] = pumps; }
    // Drops the next message the side sends.
    void DropNextFrom(int side) { drop_[side] = true; }
    // Replaces the next message the side sends with these bytes.
    void ReplaceNextFrom(int side, std::vector<std::uint8_t> bytes) { replace_[side] = std::move(bytes); }
    // The line goes dead: nothing more goes through, and both ends learn it on their next pump.
    void Cut();
    int SentBy(int side) const { return sent_[side]; }

    LoopbackTransport host;
    LoopbackTransport client;

private:
    friend class LoopbackTransport;

    LoopbackTransport& Other(int side) { return side == 0 ? client : host; }

    int delay_[2] = {0, 0};
    bool drop_[2] = {false, false};
    std::vector<std::uint8_t> replace_[2];
    int sent_[2] = {0, 0};
    bool cut_ = false;
};

} // namespace nettest
