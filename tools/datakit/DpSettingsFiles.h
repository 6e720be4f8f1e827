#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

// The "DP_SETTINGS" section of an initialisation file; a key given as empty text is left out.
struct DpSettingsSample {
    std::string provider;
    std::string adapter;
    std::string port;
    std::string ipAddress;
};

std::string DpSettingsFile(const DpSettingsSample& sample);

// Profiles under their file names: one a host joins by, one whose kind is out of range (PROVIDER 7), one without
// an adapter (ADAPTER -1), one of the IPX kind that this machine does not offer.
std::vector<std::pair<std::string, std::string>> SampleDpSettingsFiles();

} // namespace datakit
