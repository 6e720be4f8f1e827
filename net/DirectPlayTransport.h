#pragma once

#include "net/Transport.h"
#include "platform/dplay/Peer.h"
#include "platform/dplay/Wire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QN_Net {

// An address object: the provider kind set on it, the adapter it goes through and its components in the order
// they were added (numbers as decimal text).
struct dp_address {
    std::int32_t provider = -1;
    std::string device;
    std::vector<std::pair<std::string, std::string>> components;
    const std::string* Component(const std::string& key) const;
};

struct dp_adapter {
    std::string name;
};

struct dp_provider {
    std::int32_t kind = 0;
    std::string name;
    std::vector<dp_adapter> adapters;
};

// One session that answered an enumeration.
struct dp_found_host {
    dp_address hostAddress;
    dp_address deviceAddress;
    dplay::Guid applicationGuid{};
    dplay::Guid instanceGuid{};
    std::int32_t sequence = 0;
    std::int32_t maxPlayers = 0;
    std::int32_t currentPlayers = 0;
    std::string sessionName;
    std::int32_t latency = 0;
    std::int32_t lastSeen = 0;
};

struct dp_send_record {
    std::int32_t sendId = 0;
    std::int32_t destination = 0;
};

using dp_connect_complete = std::function<void(bool failed)>;
using dp_hosts_changed = std::function<void(const dp_found_host* head)>;

// The transport over the network: a server object on the hosting machine, a client object on the joining one,
// both DirectPlay-like objects over ENet (platform/dplay) whose transport thread only files what arrives into the
// locked queues below; every decision and callback happens in dp_pump on the caller's thread. One object per
// machine, so that two machines can meet inside one process.
class DirectPlayTransport : public Transport {
public:
    static constexpr std::int32_t kPlayerTableSize = 8;
    static constexpr std::size_t kNameLimit = 255;
    // Past this many bytes waiting unread the link counts as lost: nothing that arrived is ever dropped, and the
    // largest message finds room behind another.
    static constexpr std::size_t kQueueByteCap = 2 * kMaxMessageBytes;
    static constexpr std::int32_t kProtocol = 1;

    DirectPlayTransport();
    ~DirectPlayTransport() override;

    // Start-up and the provider list.
    bool dp_startup(std::uint8_t* flag) override;
    bool dp_is_started() const override { return started_; }
    void dp_shutdown() override;
    bool dp_provider_available(std::int32_t kind) const;
    bool dp_build_address(dp_address* device, dp_address* host, const dp_settings& settings);

    // Hosting and joining.
    bool dp_host(const QN_Util::String& name, const dp_settings& settings, std::int32_t maxPlayers,
                 const std::string& sessionName, const std::string& password, const dp_callback& callback);
    bool dp_host(const QN_Util::String& name, const dp_settings& settings, std::int32_t maxPlayers,
                 const dp_callback& callback) override;
    bool dp_connect(const QN_Util::String& name, const std::string& hostAddress, std::int32_t port,
                    const std::string& password, const void* data, std::int32_t size);
    bool dp_connect(const QN_Util::String& hostAddress, std::int32_t port, const QN_Util::String& playerName,
                    const dp_callback& callback) override;
    void dp_set_client_event_callback(const dp_callback& callback) { clientCallback_ = callback; }
    std::int32_t dp_last_connect_error() const { return lastConnectError_; }
    std::int32_t dp_last_error() const override { return lastConnectError_; }
    bool dp_is_connected() const override { return serverStarted_ ? hosting_ : connected_; }
    bool dp_is_server_started() const override { return serverStarted_; }
    bool dp_is_client_started() const { return clientStarted_; }

    // Delivery.
    void dp_pump() override;
    bool dp_client_send(std::span<const std::uint8_t> data);
    bool dp_server_send_all(std::span<const std::uint8_t> data);
    bool dp_server_send_to(std::int32_t player, std::span<const std::uint8_t> data);
    bool dp_client_receive(std::int32_t index, std::int32_t* sender, std::vector<std::uint8_t>* data,
                           std::int32_t* size, std::uint8_t* first);
    bool dp_server_receive(std::int32_t index, std::int32_t* sender, std::vector<std::uint8_t>* data,
                           std::int32_t* size, std::uint8_t* first);
    bool dp_client_receive_next(std::int32_t* sender, std::vector<std::uint8_t>* data);
    bool dp_client_peek(std::int32_t index, std::int32_t* sender, std::uint8_t* first) const;
    bool dp_server_peek(std::int32_t index, std::int32_t* sender, std::uint8_t* first) const;
    bool dp_send(std::span<const std::uint8_t> message) override;
    bool dp_receive(std::vector<std::uint8_t>& message) override;

    // The host's player table.
    std::int32_t dp_player_count() const { return playerCount_; }
    const dp_player* dp_player_at(std::int32_t index) const;
    const dp_player* dp_find_player(std::int32_t id) const;
    bool dp_player_name(std::int32_t id, char* out, std::size_t count) const;
    std::string dp_player_address(std::int32_t id) const;
    std::int32_t dp_server_player_id() const { return playerCount_ > 0 ? players_[0].id : 0; }
    bool dp_drop_player(std::int32_t id);
    bool dp_destroy_client(std::int32_t id);
    void dp_set_reject_connections(bool reject) { rejectConnections_ = reject; }
    std::int32_t dp_send_queue_bytes(std::int32_t id) const;
    void dp_set_server_event_callback(const dp_callback& callback) { serverCallback_ = callback; }

    // Facilities no caller starts: browsing, the asynchronous connect, accessors.
    bool dp_browse_start(const dp_hosts_changed& changed);
    bool dp_browse_stop();
    const dp_found_host* dp_found_hosts_lock();
    void dp_found_hosts_unlock();
    const dp_found_host* dp_find_found_host(const dplay::Guid& instance) const;
    bool dp_connect_found_host(const QN_Util::String& name, const dp_found_host& host, const std::string& password,
                               const void* data, std::int32_t size, const dp_connect_complete& complete,
                               const dp_callback& callback);
    bool dp_cancel_connect();
    void dp_settings_defaults(dp_settings& settings) const;
    bool dp_settings_read(dp_settings& settings, const std::filesystem::path& file) const;
    void dp_settings_write(const dp_settings& settings, const std::filesystem::path& file) const;
    // Linux has no lobby: the program is entered in a registry file of ours, "lobby_programs.ini" in the
    // current folder, under its application name.
    bool dp_register_lobby_program(const std::string& applicationName, const std::string& executableName) const;
    const std::list<dp_provider>& dp_providers() const { return providers_; }
    std::int32_t dp_provider_count() const { return static_cast<std::int32_t>(providers_.size()); }
    const dp_provider* dp_current_provider() const { return currentProvider_; }
    std::int32_t dp_current_provider_kind() const { return currentProvider_ ? currentProvider_->kind : -1; }
    bool dp_session_name(char* out, std::size_t size) const;
    const std::string& dp_client_name() const { return clientName_; }
    const std::string& dp_server_name() const { return serverName_; }
    std::int32_t dp_local_player_id() const { return serverStarted_ ? dp_server_player_id() : localPlayerId_; }
    void dp_set_local_player_id(std::int32_t id) { localPlayerId_ = id; }
    void dp_set_connected(bool connected) { connected_ = connected; }
    void dp_set_hosting(bool hosting) { hosting_ = hosting; }
    bool dp_is_browsing() const { return browsing_; }

    // What a join presents beyond the names: the simulation files' hash and whether this machine's own data
    // checks passed.
    void SetChecksumsFailed(bool failed) { checksumsFailed_ = failed; }
    // What this machine presents when it joins under that name.
    dplay::JoinIdentity Identity(const QN_Util::String& name, std::size_t limit) const;
    // The port the server listens on (settings may ask for 0, a free one).
    std::uint16_t HostPort() const { return server_ ? server_->Port() : 0; }
    // The time after which a silent link counts as lost, for objects made from now on.
    void SetLinkTimeout(std::uint32_t milliseconds) { linkTimeoutMs_ = milliseconds; }
    void SetQueueByteCap(std::size_t bytes) { serverSide_.byteCap = clientSide_.byteCap = bytes; }

private:
    struct Received {
        std::int32_t sender = 0;
        std::vector<std::uint8_t> data;
    };
    // One side's queues, filled by the transport thread.
    struct Side {
        mutable std::mutex handlerLock;
        mutable std::mutex systemLock;
        std::deque<dplay::Message> system;
        mutable std::mutex receiveLock;
        std::deque<Received> received;
        std::size_t receivedBytes = 0;
        std::int32_t overflowFrom = 0;
        std::size_t byteCap = kQueueByteCap;
        void Empty();
    };

    dplay::Result ClientHandler(const dplay::Message& message);
    dplay::Result ServerHandler(const dplay::Message& message);
    void FoundHostAnswer(const dplay::Message& message);
    static void FileReceived(Side& side, const dplay::Message& message);
    static bool Receive(Side& side, std::int32_t index, std::int32_t* sender, std::vector<std::uint8_t>* data,
                        std::int32_t* size, std::uint8_t* first);
    static bool Peek(const Side& side, std::int32_t index, std::int32_t* sender, std::uint8_t* first);
    void ServerPump();
    void ClientPump();
    void ExpireFoundHosts();
    void ResetClient();
    void ServerPlayerJoined(std::int32_t id);
    void ServerPlayerLeft(std::int32_t id, dplay::Result result);
    void ServerSendComplete(const dplay::Message& message);
    void ServerClose();
    void ClientClose();
    bool CreateClient(const dp_settings& settings);
    static std::vector<std::uint8_t> Padded(std::span<const std::uint8_t> data);
    void CallClient(std::int32_t code);
    void CallServer(std::int32_t code, const dp_player* entry);

    bool started_ = false;
    std::list<dp_provider> providers_;
    const dp_provider* currentProvider_ = nullptr;
    std::uint32_t linkTimeoutMs_ = 10000;
    bool checksumsFailed_ = false;

    // Server side.
    std::unique_ptr<dplay::Peer> server_;
    bool serverStarted_ = false;
    bool hosting_ = false;
    std::string sessionName_;
    std::string serverName_;
    dp_callback serverCallback_;
    dp_player players_[kPlayerTableSize];
    std::int32_t playerCount_ = 0;
    std::list<dp_send_record> sendRecords_;
    std::int32_t nextSendId_ = 0;
    // Read by the transport thread when a machine asks to join.
    std::atomic<bool> rejectConnections_{false};
    Side serverSide_;

    // Client side.
    std::unique_ptr<dplay::Peer> client_;
    dp_address clientDevice_;
    dp_address clientHost_;
    bool clientStarted_ = false;
    bool connected_ = false;
    dp_callback clientCallback_;
    dp_connect_complete connectComplete_;
    std::int32_t lastConnectError_ = 0;
    std::string clientName_;
    std::int32_t localPlayerId_ = 0;
    Side clientSide_;
    // The transport thread ends a cancel's wait, so the waiting caller never depends on its own pump.
    std::mutex cancelLock_;
    std::condition_variable cancelDone_;
    bool cancelPending_ = false;
    bool cancelAnswered_ = false;

    // The found-host list, newest first, and browsing.
    mutable std::mutex foundLock_;
    std::list<dp_found_host> foundHosts_;
    std::int32_t foundCounter_ = 0;
    bool browsing_ = false;
    bool enumerationActive_ = false;
    dp_hosts_changed hostsChanged_;
    std::condition_variable browseStopped_;
    bool browseStopAnswered_ = false;
    std::int32_t lastExpiry_ = -1;
};

// The transport log, "dp_log.txt": each line opens, appends and closes, so that a crash loses nothing.
void dp_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The SDK name of a message id, "UNKNOWN MESSAGE" for any other.
const char* dp_message_name(std::uint32_t id);

} // namespace QN_Net
