/*
 * Starts and stops the transport, turns settings into addresses, and opens the hosting or the
 * joining side. dp_startup fills the provider list that dp_build_address needs, so it must run
 * before dp_host or dp_connect can succeed. dp_host creates the server peer and opens a session on
 * it, while dp_connect creates a client, enumerates the given host and joins the first session
 * that answered. Both sides present the same kind of identity. ServerClose and ClientClose undo
 * each side, and dp_shutdown runs both before it drops the providers.
 */
#include "net/DirectPlayTransport.h"

#include "net/SimulationFileSet.h"
#include "util/StateHash.h"

#include <cstdarg>
#include <cstdio>

namespace QN_Net {
namespace {

// Kinds 2, 3 and 6 are variants that dp_provider_available looks up as kind 1, the only one
// dp_startup lists.
constexpr std::int32_t kKindIpx = 0;
constexpr std::int32_t kKindTcpIp = 1;
constexpr std::int32_t kKindNamedHost = 2;
constexpr std::int32_t kKindTcpIpPlain = 3;
constexpr std::int32_t kKindSerial = 4;
constexpr std::int32_t kKindModem = 5;
constexpr std::int32_t kKindTcpIpNoRecord = 6;
constexpr std::size_t kHostAddressLimit = 15;
constexpr std::size_t kSessionNameLimit = 256;
constexpr const char* kLogName = "dp_log.txt";

// Host and client find each other by this; every build that must meet keeps it.
constexpr dplay::Guid kApplicationGuid = {0x5a, 0x2e, 0x91, 0x47, 0x0c, 0x3b, 0x4d, 0x18,
                                          0x9f, 0x61, 0xa4, 0x7e, 0x22, 0xd0, 0x13, 0x8b};

// The date and time are fixed when this source is compiled, so compiling it again gives another
// identifier even if nothing changed.
std::uint64_t BuildId() {
    // The program's build stamp: two machines meet only on one build.
    QN_Util::BytewiseHasher hasher;
    hasher.AddText(__DATE__ " " __TIME__);
    return hasher.Value();
}

} // namespace

// Returns the first match, or null when the key is absent, as for a port that was set to 0. The
// pointer aims into the components and dies when they change.
const std::string* dp_address::Component(const std::string& key) const {
    for (const auto& [name, value] : components) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Text beyond 4095 characters is cut. If the log cannot be opened the line is silently dropped, so
// logging never makes a caller fail.
void dp_log(const char* format, ...) {
    std::FILE* file = std::fopen(kLogName, "a");
    if (file == nullptr) {
        return;
    }
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(file, "DP: %s\n", text);
    std::fflush(file);
    std::fclose(file);
}

DirectPlayTransport::DirectPlayTransport() = default;

// The peers' handlers capture this object, so both peers must be closed before the members they
// use are destroyed.
DirectPlayTransport::~DirectPlayTransport() {
    dp_shutdown();
}

// Removes the previous log, so the file covers one start-up at a time. Clearing the list first
// keeps a repeated call from listing TCP/IP twice.
bool DirectPlayTransport::dp_startup(std::uint8_t* flag) {
    std::remove(kLogName);
    dp_log("startup %s %s", __DATE__, __TIME__);
    // ENet offers one provider, TCP/IP (over UDP), through one adapter: whichever the system routes through.
    providers_.clear();
    dp_provider tcp{kKindTcpIp, "TCP/IP", {{"any"}}};
    dp_log("found %s", tcp.name.c_str());
    providers_.push_front(std::move(tcp));
    if (flag != nullptr) {
        *flag = 0;
    }
    started_ = true;
    return true;
}

// The peers are closed even if dp_startup never ran, as each side has its own flag. A second call
// finds all flags down and does nothing.
void DirectPlayTransport::dp_shutdown() {
    if (serverStarted_) {
        ServerClose();
    }
    if (clientStarted_) {
        ClientClose();
    }
    if (!started_) {
        return;
    }
    providers_.clear();
    // This points into providers_, so it must be reset together with the list.
    currentProvider_ = nullptr;
    started_ = false;
    dp_log("shutdown %s %s", __DATE__, __TIME__);
}

bool DirectPlayTransport::dp_provider_available(std::int32_t kind) const {
    if (kind == kKindNamedHost || kind == kKindTcpIpPlain || kind == kKindTcpIpNoRecord) {
        kind = kKindTcpIp;
    }
    for (const dp_provider& provider : providers_) {
        if (provider.kind == kind) {
            return true;
        }
    }
    return false;
}

// Everything is checked before the outputs are written: on failure device and host keep their old
// contents and currentProvider_ is null. The host argument may be null, which is how dp_host calls
// it.
bool DirectPlayTransport::dp_build_address(dp_address* device, dp_address* host, const dp_settings& settings) {
    const std::int32_t adapter = settings.adapter == 0 ? 1 : settings.adapter;
    currentProvider_ = nullptr;
    std::int32_t setKind = -1;
    std::int32_t recordKind = -1;
    switch (settings.provider) {
        case kKindIpx:
        case kKindSerial:
        case kKindModem:
            setKind = recordKind = settings.provider;
            break;
        case kKindNamedHost:
        case kKindTcpIpPlain:
            setKind = recordKind = kKindTcpIp;
            break;
        default:
            // Kind 1 names no provider to set and kind 6 no record for the adapter.
            return false;
    }
    const dp_provider* record = nullptr;
    for (const dp_provider& provider : providers_) {
        if (provider.kind == recordKind) {
            record = &provider;
            break;
        }
    }
    // Adapters count from 1, and 0 was already turned into 1. With the single adapter from
    // dp_startup, 0 and 1 pass while 2 and -1 are refused.
    if (record == nullptr || adapter < 1 || adapter > static_cast<std::int32_t>(record->adapters.size())) {
        return false;
    }
    const dp_adapter* chosen = &record->adapters[static_cast<std::size_t>(adapter - 1)];
    // For a named host, the first adapter whose name begins with "WAN" overrides the chosen index;
    // if none does, the choice stands.
    if (settings.provider == kKindNamedHost) {
        for (const dp_adapter& candidate : record->adapters) {
            if (candidate.name.rfind("WAN", 0) == 0) {
                chosen = &candidate;
                break;
            }
        }
    }
    dp_address builtDevice{setKind, chosen->name, {}};
    dp_address builtHost{setKind, {}, {}};
    // The components go into the host address if one is asked for, otherwise into the device
    // address. So dp_host reads its port from the device, and dp_connect from clientHost_.
    dp_address& target = host != nullptr ? builtHost : builtDevice;
    const std::string ip = settings.hostAddress.ToChars();
    switch (record->kind) {
        case kKindTcpIp:
            if (host != nullptr && settings.provider == kKindNamedHost && !ip.empty()) {
                target.components.emplace_back("hostname", ip);
            }
            // Port 0 adds no component: dp_host then listens on 0, a free port, while dp_connect
            // fails for lack of a port.
            if (settings.port != 0) {
                target.components.emplace_back("port", std::to_string(settings.port));
            }
            break;
        case kKindIpx:
            if (settings.port != 0) {
                target.components.emplace_back("port", std::to_string(settings.port));
            }
            break;
        default:
            break;
    }
    *device = std::move(builtDevice);
    if (host != nullptr) {
        *host = std::move(builtHost);
    }
    currentProvider_ = record;
    return true;
}

// Host and joiner both build their identity here, so a field added for comparison is filled on
// both sides. The limit bounds the cleaned name and differs between the two.
dplay::JoinIdentity DirectPlayTransport::Identity(const QN_Util::String& name, std::size_t limit) const {
    dplay::JoinIdentity identity;
    identity.protocol = kProtocol;
    identity.buildId = BuildId();
    identity.filesHash = SimulationFileSetHash();
    identity.checksumsGood = !checksumsFailed_;
    identity.name = dplay::wire::CleanName(name.ToChars(), limit);
    return identity;
}

bool DirectPlayTransport::dp_host(const QN_Util::String& name, const dp_settings& settings, std::int32_t maxPlayers,
                                  const dp_callback& callback) {
    return dp_host(name, settings, maxPlayers, {}, {}, callback);
}

bool DirectPlayTransport::dp_host(const QN_Util::String& name, const dp_settings& settings, std::int32_t maxPlayers,
                                  const std::string& sessionName, const std::string& password,
                                  const dp_callback& callback) {
    serverCallback_ = callback;
    // A server that already runs is reused, so a changed link timeout reaches only a newly made
    // one.
    if (!serverStarted_) {
        server_ = std::make_unique<dplay::Peer>([this](const dplay::Message& m) { return ServerHandler(m); },
                                                kMaxMessageBytes);
        server_->SetTimeout(linkTimeoutMs_);
        serverStarted_ = true;
    }
    dp_address device;
    // From here on each failure goes through ServerClose, so a failed call leaves no started
    // server behind.
    if (!dp_provider_available(settings.provider) || !dp_build_address(&device, nullptr, settings)) {
        ServerClose();
        return false;
    }
    // A password would travel in the clear: sessions stay open, as every caller hosts without one.
    if (!password.empty() || sessionName.size() >= kSessionNameLimit) {
        ServerClose();
        return false;
    }
    const dplay::JoinIdentity own = Identity(name, dplay::wire::kHostNameMax);
    serverName_ = own.name;
    // Entry 0 is the host itself. Its name borrows the buffer of serverName_, so it must be set
    // again whenever that string is assigned.
    players_[0].name = serverName_.c_str();
    sessionName_ = sessionName;
    dplay::SessionInfo session{kApplicationGuid, {}, maxPlayers, 0, sessionName_};
    // One instance identifier per hosting: the time the object was made and its address suffice to tell two
    // sessions apart in a browsing list.
    const auto stamp = reinterpret_cast<std::uintptr_t>(server_.get()) ^ static_cast<std::uintptr_t>(HostPort());
    // Copies the stamp lowest byte first: 0x1234 gives 0x34 in instance[0] and 0x12 in
    // instance[1]. Bytes past the stamp's size stay zero.
    for (std::size_t i = 0; i < sizeof stamp; ++i) {
        session.instance[i] = static_cast<std::uint8_t>(stamp >> (8 * i));
    }
    const std::string* port = device.Component("port");
    const auto listen = static_cast<std::uint16_t>(port != nullptr ? std::stoi(*port) : 0);
    if (server_->Host(listen, session, own, serverName_) != dplay::DPN_OK) {
        ServerClose();
        return false;
    }
    hosting_ = true;
    return true;
}

// The flag goes up only once the addresses are built. On failure the peer is released here,
// because ClientClose skips a client that is not marked as started.
bool DirectPlayTransport::CreateClient(const dp_settings& settings) {
    if (clientStarted_) {
        ClientClose();
    }
    client_ =
        std::make_unique<dplay::Peer>([this](const dplay::Message& m) { return ClientHandler(m); }, kMaxMessageBytes);
    client_->SetTimeout(linkTimeoutMs_);
    if (!dp_build_address(&clientDevice_, &clientHost_, settings)) {
        client_.reset();
        return false;
    }
    clientStarted_ = true;
    return true;
}

// The callback must be set after the join: dp_connect_found_host, called on the way, overwrites
// clientCallback_ with an empty one.
bool DirectPlayTransport::dp_connect(const QN_Util::String& hostAddress, std::int32_t port,
                                     const QN_Util::String& playerName, const dp_callback& callback) {
    if (!dp_connect(playerName, hostAddress.ToChars(), port, {}, nullptr, 0)) {
        return false;
    }
    dp_set_client_event_callback(callback);
    return true;
}

bool DirectPlayTransport::dp_connect(const QN_Util::String& name, const std::string& hostAddress, std::int32_t port,
                                     const std::string& password, const void* data, std::int32_t size) {
    // Each join starts clean: an old refusal or an old list says nothing about this host.
    lastConnectError_ = 0;
    {
        const std::lock_guard lock(foundLock_);
        foundHosts_.clear();
    }
    if (!dp_provider_available(kKindTcpIp)) {
        return false;
    }
    dp_settings settings;
    settings.provider = kKindNamedHost;
    settings.adapter = 1;
    settings.hostAddress = hostAddress.substr(0, kHostAddressLimit).c_str();
    settings.port = port;
    if (!CreateClient(settings)) {
        return false;
    }
    const std::string* hostName = clientHost_.Component("hostname");
    const std::string* hostPort = clientHost_.Component("port");
    // Unlike in dp_browse_start, the last argument is false and the expected result is DPN_OK, not
    // pending: the list is read right after the call, so the answers must be in by then.
    if (hostName == nullptr || hostPort == nullptr ||
        client_->EnumHosts(*hostName, static_cast<std::uint16_t>(std::stoi(*hostPort)), kApplicationGuid,
                           3 * dplay::kEnumRetryMs, false) != dplay::DPN_OK) {
        return false;
    }
    std::unique_lock lock(foundLock_);
    if (foundHosts_.empty()) {
        return false;
    }
    // Copied under the lock, since a later change to the list could remove the record. The lock is
    // released before joining, so that FoundHostAnswer is not held up meanwhile.
    const dp_found_host head = foundHosts_.front();
    lock.unlock();
    // The empty completion callback selects the join whose result is known on return.
    return dp_connect_found_host(name, head, password, data, size, nullptr, nullptr);
}

void DirectPlayTransport::ServerClose() {
    if (!serverStarted_) {
        return;
    }
    // Starts at 1 because entry 0 is the host, which has no connection to destroy.
    for (std::int32_t i = 1; i < playerCount_; ++i) {
        server_->DestroyClient(players_[i].id);
    }
    playerCount_ = 0;
    // The peer is closed and released before the queues are emptied; otherwise late arrivals could
    // fill them again.
    server_->Close();
    server_.reset();
    for (const dp_send_record& record : sendRecords_) {
        dp_log("server_shutdown : send id : %d", record.sendId);
    }
    sendRecords_.clear();
    serverSide_.Empty();
    serverStarted_ = false;
}

void DirectPlayTransport::ClientClose() {
    if (!clientStarted_) {
        return;
    }
    // Browsing must end while client_ still exists, and this may block for up to the confirmation
    // wait. The stop can fail, so the browsing flags are cleared again below.
    if (browsing_) {
        dp_browse_stop();
    }
    client_->Close();
    client_.reset();
    // The found-host list is not touched here; dp_connect and dp_browse_start clear it when they
    // begin.
    clientHost_ = {};
    clientDevice_ = {};
    clientSide_.Empty();
    connected_ = false;
    clientStarted_ = false;
    browsing_ = false;
    enumerationActive_ = false;
}

} // namespace QN_Net
