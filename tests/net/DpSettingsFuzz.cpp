// Reads arbitrary bytes as a connection-settings profile. Nothing may crash; whatever was read writes back into a
// profile that reads as the same settings again.
#include "net/DirectPlayTransport.h"

#include "tests/gamedata/support/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

QN_Net::DirectPlayTransport& Transport() {
    static QN_Net::DirectPlayTransport transport;
    return transport;
}

bool Same(const QN_Net::dp_settings& a, const QN_Net::dp_settings& b) {
    return a.provider == b.provider && a.adapter == b.adapter && a.port == b.port && a.baudRate == b.baudRate &&
           a.parity == b.parity && a.flowControl == b.flowControl && a.stopBits == b.stopBits &&
           a.hostAddress == b.hostAddress && a.phoneNumber == b.phoneNumber && a.comportName == b.comportName &&
           a.modemName == b.modemName;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    Transport().dp_startup(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file("fuzz.ini", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QN_Net::dp_settings read;
    const bool available = Transport().dp_settings_read(read, "fuzz.ini");
    std::remove("again.ini");
    Transport().dp_settings_write(read, "again.ini");
    QN_Net::dp_settings again;
    // A profile whose provider fell back to the defaults reads back as those defaults.
    if (Transport().dp_settings_read(again, "again.ini") != available || !Same(read, again)) {
        std::abort();
    }
    return 0;
}
