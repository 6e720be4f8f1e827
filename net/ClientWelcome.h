#pragma once

#include "net/PeerMessage.h"
#include "util/String.h"

#include <cstdint>

namespace QN_Net {

// The host's player name and side, sent to a client that joined; the client takes the other side.
class ClientWelcome : public PeerMessage<ClientWelcome> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "ClientWelcome"};
    // The longest host name kept from the other machine.
    static constexpr int kMaxNameBytes = 255;

    ClientWelcome() = default;
    ClientWelcome(const QN_Util::String& hostName, std::int32_t side);
    ClientWelcome(const ClientWelcome& other) = default;

    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Text(self.hostName, kMaxNameBytes);
        f.Int(self.side);
    }
    // A side other than 0 or 1 could only come from a broken or hostile peer, but for -1, the side of a welcome not
    // yet filled in, which welcomes nobody.
    bool Accepts() const { return side >= -1 && side <= 1; }
    int GetMemorySize() const override;
    void Execute() override;

    const QN_Util::String& GetHostName() const { return hostName; }
    std::int32_t GetSide() const { return side; }

    QN_Util::String hostName{"UNINITIALIZED"};
    std::int32_t side = -1;
};

int RegisterClass_ClientWelcome();

} // namespace QN_Net
