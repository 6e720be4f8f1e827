/*
 * Carries messages between the DirectPlay objects and the game. ClientHandler and ServerHandler
 * only sort what comes in: system messages go to one queue per side, game data to another, each
 * under its own lock. dp_pump later empties the system queues, updates the connection state and
 * player table, and calls the game's callbacks, while game data waits until the game asks for it
 * by index. A callback may stop a side or disconnect it, so the pumps test the started flags again
 * between steps.
 */
#include "net/DirectPlayTransport.h"

#include <algorithm>
#include <cstring>

namespace QN_Net {
namespace {

constexpr std::size_t kMinimumSend = 8;

} // namespace

// The two locks are taken one after the other, not together. Clearing overflowFrom lets
// FileReceived accept data again.
void DirectPlayTransport::Side::Empty() {
    {
        const std::lock_guard lock(systemLock);
        system.clear();
    }
    const std::lock_guard lock(receiveLock);
    received.clear();
    receivedBytes = 0;
    overflowFrom = 0;
}

void DirectPlayTransport::FileReceived(Side& side, const dplay::Message& message) {
    const std::lock_guard lock(side.receiveLock);
    // Once a side has overflowed, data from every sender on it is dropped until the mark is
    // cleared, by the swap in ServerPump or by Empty.
    if (side.overflowFrom != 0) {
        return;
    }
    // A peer that floods faster than the game reads is cut off whole, never thinned out.
    if (side.receivedBytes + message.data.size() > side.byteCap) {
        // Zero means no overflow, so a message without a player number is marked as -1. The cap
        // itself may be reached: with a cap of 1000 and 990 bytes waiting, 10 more are taken and
        // 11 are not.
        side.overflowFrom = message.player != 0 ? message.player : -1;
        return;
    }
    side.receivedBytes += message.data.size();
    side.received.push_back({message.player, message.data});
}

dplay::Result DirectPlayTransport::ClientHandler(const dplay::Message& message) {
    // Held for the whole call, with the other locks taken inside it. Code that takes handlerLock
    // while holding one of those could deadlock.
    const std::lock_guard handler(clientSide_.handlerLock);
    switch (message.id) {
        case dplay::DPN_MSGID_ASYNC_OP_COMPLETE: {
            const std::lock_guard lock(foundLock_);
            // The completion matters only to someone waiting for a search to stop; at other times
            // it is ignored.
            if (enumerationActive_) {
                browseStopAnswered_ = true;
                browseStopped_.notify_all();
            }
            break;
        }
        case dplay::DPN_MSGID_ENUM_HOSTS_RESPONSE:
            FoundHostAnswer(message);
            break;
        case dplay::DPN_MSGID_CONNECT_COMPLETE: {
            const std::lock_guard lock(cancelLock_);
            // While a cancel is pending, the result of the connect goes to the waiting canceller
            // and is not queued, so ClientPump does not report it. Otherwise cancelLock_ is
            // released at the end of this block and the message is queued below.
            if (cancelPending_) {
                cancelAnswered_ = true;
                cancelDone_.notify_all();
                break;
            }
        }
            [[fallthrough]];
        case dplay::DPN_MSGID_SEND_COMPLETE:
        case dplay::DPN_MSGID_TERMINATE_SESSION: {
            const std::lock_guard lock(clientSide_.systemLock);
            clientSide_.system.push_back(message);
            break;
        }
        case dplay::DPN_MSGID_RECEIVE:
            FileReceived(clientSide_, message);
            break;
        default:
            break;
    }
    return dplay::DPN_OK;
}

dplay::Result DirectPlayTransport::ServerHandler(const dplay::Message& message) {
    const std::lock_guard handler(serverSide_.handlerLock);
    switch (message.id) {
        case dplay::DPN_MSGID_CREATE_PLAYER:
        case dplay::DPN_MSGID_DESTROY_PLAYER:
        case dplay::DPN_MSGID_SEND_COMPLETE: {
            const std::lock_guard lock(serverSide_.systemLock);
            serverSide_.system.push_back(message);
            break;
        }
        case dplay::DPN_MSGID_INDICATE_CONNECT:
            // The return value is itself the answer to the connection request, so this is decided
            // at once and cannot wait for the pump. Anything but DPN_OK refuses.
            return rejectConnections_ ? 1 : dplay::DPN_OK;
        case dplay::DPN_MSGID_RECEIVE:
            FileReceived(serverSide_, message);
            break;
        default:
            break;
    }
    return dplay::DPN_OK;
}

void DirectPlayTransport::dp_pump() {
    if (serverStarted_) {
        ServerPump();
    }
    // Tested after ServerPump has run its callbacks, since one of them may have stopped the
    // client.
    if (clientStarted_) {
        if (browsing_) {
            ExpireFoundHosts();
        }
        ClientPump();
    }
}

void DirectPlayTransport::CallClient(std::int32_t code) {
    if (clientCallback_) {
        // A copy: the callback may disconnect, which clears the installed one.
        const dp_callback callback = clientCallback_;
        callback(code, nullptr);
    }
}

void DirectPlayTransport::CallServer(std::int32_t code, const dp_player* entry) {
    if (serverCallback_) {
        const dp_callback callback = serverCallback_;
        callback(code, entry);
    }
}

// CallClient does nothing after this until a callback is installed again, so any last event has to
// be sent first.
void DirectPlayTransport::ResetClient() {
    client_->Close();
    connected_ = false;
    clientCallback_ = nullptr;
}

void DirectPlayTransport::ClientPump() {
    std::deque<dplay::Message> messages;
    {
        const std::lock_guard lock(clientSide_.systemLock);
        // The whole queue is taken in one swap, so callbacks run without the lock and the handler
        // can go on queuing. What arrives meanwhile waits for the next pump.
        messages.swap(clientSide_.system);
    }
    for (const dplay::Message& message : messages) {
        // A callback for an earlier message may have stopped the client; the rest of the batch is
        // then dropped.
        if (!clientStarted_) {
            return;
        }
        switch (message.id) {
            case dplay::DPN_MSGID_CONNECT_COMPLETE:
                connected_ = message.result == dplay::DPN_OK;
                if (connectComplete_) {
                    // The argument is true when the attempt failed. connected_ is set before the
                    // call so that the callback sees the new state.
                    connectComplete_(message.result != dplay::DPN_OK);
                }
                break;
            case dplay::DPN_MSGID_SEND_COMPLETE:
                if (message.result != dplay::DPN_OK) {
                    // A reset link is a lost one: the game hears it once, before the callback is cleared.
                    if (connected_) {
                        CallClient(DP_EVENT_CONNECTION_LOST);
                    }
                    if (!clientStarted_) {
                        return;
                    }
                    ResetClient();
                }
                // After a failed send ResetClient has removed the callback, so this reaches the
                // game for successful sends only.
                CallClient(DP_EVENT_SEND_COMPLETE);
                break;
            case dplay::DPN_MSGID_TERMINATE_SESSION:
                // The host closed, refused or went silent: the game learns it now rather than at its own time-out.
                // Still connected during the call, as after a failed send, so the game ends its session in full.
                if (connected_) {
                    dp_log("session ended : %08x", static_cast<unsigned>(message.result));
                    CallClient(DP_EVENT_CONNECTION_LOST);
                    connected_ = false;
                }
                break;
            default:
                break;
        }
    }
    bool overflow = false;
    {
        const std::lock_guard lock(clientSide_.receiveLock);
        overflow = clientSide_.overflowFrom != 0;
    }
    // The receive lock is free by now, so the callback may still fetch waiting messages. The
    // overflow mark stays set, but ResetClient clears connected_, which keeps the next pump from
    // reporting the loss again.
    if (overflow && connected_) {
        dp_log("receive queue full : link dropped");
        CallClient(DP_EVENT_CONNECTION_LOST);
        if (clientStarted_) {
            ResetClient();
        }
    }
}

void DirectPlayTransport::ServerPlayerJoined(std::int32_t id) {
    dp_player& entry = players_[playerCount_];
    entry.id = id;
    // The first player created takes entry 0 and is announced without an entry. dp_server_send_all
    // starts at 1 to pass over it.
    if (playerCount_ == 0) {
        playerCount_ = 1;
        CallServer(DP_EVENT_SERVER_PLAYER_JOINED, nullptr);
        return;
    }
    if (playerCount_ >= kPlayerTableSize) {
        return;
    }
    const std::string name = dplay::wire::CleanName(server_->ClientName(id), kNameLimit);
    entry.name = name.c_str();
    // The address is kept for provider kind 1 only, cut to 15 characters; for other kinds it stays
    // empty.
    entry.address = dp_current_provider_kind() == 1 ? server_->ClientAddress(id).substr(0, 15).c_str() : "";
    dp_log("%s joined", name.c_str());
    // Counted before the callback, so that the game can already find the new player by id from
    // inside it.
    ++playerCount_;
    CallServer(DP_EVENT_PLAYER_JOINED, &entry);
}

void DirectPlayTransport::ServerPlayerLeft(std::int32_t id, dplay::Result result) {
    for (std::int32_t i = 0; i < playerCount_; ++i) {
        if (players_[i].id == id) {
            if (result == dplay::kProtocolError) {
                // A peer that broke the wire rules: its messages never reached the game.
                dp_log("%s cut off : bad message", players_[i].name.ToChars());
            } else if (result == dplay::kMessageTooLarge) {
                dp_log("%s cut off : message too large", players_[i].name.ToChars());
            }
            dp_log("%s left", players_[i].name.ToChars());
            // The game is told while the entry is still in the table, because dropping it moves
            // later entries over its place.
            CallServer(DP_EVENT_PLAYER_LEFT, &players_[i]);
            dp_drop_player(id);
            return;
        }
    }
    // Reached when the player is already out of the table, for instance after dp_drop_player on a
    // failed send. No event is raised then.
    dp_log("server_destroy_player : player not found");
}

// The context given to SendTo comes back with the completion and equals the sendId of one record,
// which tells whom the send was for. A completion without a record is ignored.
void DirectPlayTransport::ServerSendComplete(const dplay::Message& message) {
    const auto record = std::find_if(sendRecords_.begin(), sendRecords_.end(), [&](const dp_send_record& r) {
        return static_cast<std::uint64_t>(r.sendId) == message.context;
    });
    if (record == sendRecords_.end()) {
        return;
    }
    if (message.result != dplay::DPN_OK) {
        dp_log("send_complete : failed");
        dp_drop_player(record->destination);
        return;
    }
    CallServer(DP_EVENT_SEND_COMPLETE, nullptr);
    sendRecords_.erase(record);
}

void DirectPlayTransport::ServerPump() {
    std::deque<dplay::Message> messages;
    {
        const std::lock_guard lock(serverSide_.systemLock);
        messages.swap(serverSide_.system);
    }
    for (const dplay::Message& message : messages) {
        // As in ClientPump, a callback may have stopped this side, and the remaining messages are
        // then left unhandled.
        if (!serverStarted_) {
            return;
        }
        switch (message.id) {
            case dplay::DPN_MSGID_CREATE_PLAYER:
                ServerPlayerJoined(message.player);
                break;
            case dplay::DPN_MSGID_DESTROY_PLAYER:
                ServerPlayerLeft(message.player, message.result);
                break;
            case dplay::DPN_MSGID_SEND_COMPLETE:
                ServerSendComplete(message);
                break;
            default:
                break;
        }
    }
    std::int32_t flooding = 0;
    {
        const std::lock_guard lock(serverSide_.receiveLock);
        // The swap reads and clears the mark in one step, so the side accepts data again at once.
        // A mark of -1 is cleared too, but names no player to drop.
        std::swap(flooding, serverSide_.overflowFrom);
    }
    if (flooding > 0) {
        // Its leaving reaches the game through the player-left event like any other.
        dp_log("receive queue full : player %d dropped", flooding);
        server_->DestroyClient(flooding);
    }
}

// Short messages are filled up with zeros: 3 bytes go out as 8, the last five zero, and an empty
// message as 8 zeros. The receiver sees the padded size, so it cannot take the length of a short
// message from it.
std::vector<std::uint8_t> DirectPlayTransport::Padded(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> buffer(data.begin(), data.end());
    if (buffer.size() < kMinimumSend) {
        buffer.resize(kMinimumSend, 0);
    }
    return buffer;
}

bool DirectPlayTransport::dp_client_send(std::span<const std::uint8_t> data) {
    if (!clientStarted_) {
        return false;
    }
    // The context is 0 because the client keeps no send records; ClientPump looks only at the
    // result.
    const dplay::Result result = client_->Send(Padded(data), 0);
    if (result == dplay::DPNERR_NOCONNECTION) {
        CallClient(DP_EVENT_CONNECTION_LOST);
        return false;
    }
    // E_PENDING, a queued send, is named apart from the sign test so that it counts as accepted.
    return result == dplay::E_PENDING || result >= 0;
}

bool DirectPlayTransport::dp_server_send_to(std::int32_t player, std::span<const std::uint8_t> data) {
    if (!serverStarted_) {
        return false;
    }
    // The record is stored before the send, so it exists however soon the completion comes. Being
    // at the front, it also supplies the id for the call below.
    sendRecords_.push_front({nextSendId_++, player});
    const dplay::Result result =
        server_->SendTo(player, Padded(data), static_cast<std::uint64_t>(sendRecords_.front().sendId));
    if (result == dplay::DPNERR_NOCONNECTION) {
        CallServer(DP_EVENT_CONNECTION_LOST, nullptr);
        return false;
    }
    return result == dplay::E_PENDING || result >= 0;
}

// Stops at the first send that fails, by which time earlier players have been sent the message.
// With nobody in the table beyond entry 0, it sends nothing and returns true.
bool DirectPlayTransport::dp_server_send_all(std::span<const std::uint8_t> data) {
    for (std::int32_t i = 1; i < playerCount_; ++i) {
        if (!dp_server_send_to(players_[i].id, data)) {
            return false;
        }
    }
    return true;
}

// Takes the message at a queue position, 0 being the oldest, and removes it. Each output may be
// null if not wanted; even with all of them null the message is used up.
bool DirectPlayTransport::Receive(Side& side, std::int32_t index, std::int32_t* sender, std::vector<std::uint8_t>* data,
                                  std::int32_t* size, std::uint8_t* first) {
    const std::lock_guard lock(side.receiveLock);
    if (index < 0 || static_cast<std::size_t>(index) >= side.received.size()) {
        return false;
    }
    const auto slot = side.received.begin() + index;
    if (sender != nullptr) {
        *sender = slot->sender;
    }
    if (size != nullptr) {
        *size = static_cast<std::int32_t>(slot->data.size());
    }
    if (first != nullptr) {
        *first = slot->data.empty() ? 0 : slot->data.front();
    }
    // Subtracted before the data is moved out, since a moved-from vector no longer tells its old
    // size.
    side.receivedBytes -= slot->data.size();
    if (data != nullptr) {
        *data = std::move(slot->data);
    }
    // Later messages move down one place, so a caller walking the queue should look at the same
    // index again.
    side.received.erase(slot);
    return true;
}

// Reads like Receive but leaves the message in place, and here both outputs must be valid
// pointers. New data is added at the back, so an index seen here still fits a following receive if
// nothing was removed in between. An empty message reports first byte 0, just like one that starts
// with 0.
bool DirectPlayTransport::Peek(const Side& side, std::int32_t index, std::int32_t* sender, std::uint8_t* first) {
    const std::lock_guard lock(side.receiveLock);
    if (index < 0 || static_cast<std::size_t>(index) >= side.received.size()) {
        return false;
    }
    const Received& slot = side.received[static_cast<std::size_t>(index)];
    *sender = slot.sender;
    *first = slot.data.empty() ? 0 : slot.data.front();
    return true;
}

bool DirectPlayTransport::dp_client_receive(std::int32_t index, std::int32_t* sender, std::vector<std::uint8_t>* data,
                                            std::int32_t* size, std::uint8_t* first) {
    return Receive(clientSide_, index, sender, data, size, first);
}

bool DirectPlayTransport::dp_server_receive(std::int32_t index, std::int32_t* sender, std::vector<std::uint8_t>* data,
                                            std::int32_t* size, std::uint8_t* first) {
    return Receive(serverSide_, index, sender, data, size, first);
}

bool DirectPlayTransport::dp_client_receive_next(std::int32_t* sender, std::vector<std::uint8_t>* data) {
    return Receive(clientSide_, 0, sender, data, nullptr, nullptr);
}

bool DirectPlayTransport::dp_client_peek(std::int32_t index, std::int32_t* sender, std::uint8_t* first) const {
    return Peek(clientSide_, index, sender, first);
}

bool DirectPlayTransport::dp_server_peek(std::int32_t index, std::int32_t* sender, std::uint8_t* first) const {
    return Peek(serverSide_, index, sender, first);
}

bool DirectPlayTransport::dp_send(std::span<const std::uint8_t> message) {
    // A running server takes precedence: a machine that is also connected as a client sends to its
    // players, not to its host.
    const bool client = dp_is_connected() && !serverStarted_;
    return client ? dp_client_send(message) : dp_server_send_all(message);
}

bool DirectPlayTransport::dp_receive(std::vector<std::uint8_t>& message) {
    std::int32_t sender = 0;
    return serverStarted_ ? dp_server_receive(0, &sender, &message, nullptr, nullptr)
                          : dp_client_receive(0, &sender, &message, nullptr, nullptr);
}

const dp_player* DirectPlayTransport::dp_player_at(std::int32_t index) const {
    return index >= 0 && index < playerCount_ ? &players_[index] : nullptr;
}

// The pointer leads into the table itself. A later dp_drop_player can put another player at that
// place, so it should not be kept across a pump.
const dp_player* DirectPlayTransport::dp_find_player(std::int32_t id) const {
    for (std::int32_t i = 0; i < playerCount_; ++i) {
        if (players_[i].id == id) {
            return &players_[i];
        }
    }
    return nullptr;
}

bool DirectPlayTransport::dp_player_name(std::int32_t id, char* out, std::size_t count) const {
    const dp_player* entry = dp_find_player(id);
    if (entry == nullptr || out == nullptr || count == 0) {
        return false;
    }
    // The name is cut to fit and ends with a zero: with count 4, "Alice" becomes "Ali".
    std::snprintf(out, count, "%s", entry->name.ToChars());
    return true;
}

// An unknown id gives the same empty text as a player without an address.
std::string DirectPlayTransport::dp_player_address(std::int32_t id) const {
    const dp_player* entry = dp_find_player(id);
    return entry != nullptr ? entry->address.ToChars() : "";
}

// Changes the table only; the connection itself is closed by dp_destroy_client. It returns false
// if the id was not there.
bool DirectPlayTransport::dp_drop_player(std::int32_t id) {
    bool found = false;
    for (std::int32_t i = 0; i < playerCount_;) {
        if (players_[i].id == id) {
            // The entries behind close the gap, so the index stays where it is to test the one
            // that moved in. Dropping 5 from 1, 5, 7 leaves 1, 7 and a count of 2.
            std::move(players_ + i + 1, players_ + playerCount_, players_ + i);
            --playerCount_;
            found = true;
        } else {
            ++i;
        }
    }
    return found;
}

// The table entry stays for now: ServerPlayerLeft removes it when the pump handles the destroy
// message, so the game still gets its player-left event.
bool DirectPlayTransport::dp_destroy_client(std::int32_t id) {
    return serverStarted_ && server_->DestroyClient(id) == dplay::DPN_OK;
}

std::int32_t DirectPlayTransport::dp_send_queue_bytes(std::int32_t id) const {
    // ENet hands every send to the socket on the next service; what waits is the unacknowledged tail, which the
    // transport does not track per client.
    return serverStarted_ && dp_find_player(id) != nullptr ? 0 : -1;
}

} // namespace QN_Net
