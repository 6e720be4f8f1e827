/*
 * Turns a settings sample into the text of an initialisation section, and makes four such files
 * from fixed values.
 */
#include "tools/datakit/DpSettingsFiles.h"

namespace datakit {

std::string DpSettingsFile(const DpSettingsSample& sample) {
    std::string text = "[DP_SETTINGS]\r\n";
    // The order here is the order of the lines in the file.
    const std::pair<const char*, const std::string*> keys[] = {
        {"PROVIDER", &sample.provider},
        {"ADAPTER", &sample.adapter},
        {"PORT", &sample.port},
        {"IP_ADDRESS", &sample.ipAddress},
    };
    // A sample of "7", "1", "1944" and "" gives PROVIDER, ADAPTER and PORT lines and no IP_ADDRESS
    // line.
    for (const auto& [key, value] : keys) {
        if (!value->empty()) {
            text += std::string(key) + "=" + *value + "\r\n";
        }
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> SampleDpSettingsFiles() {
    return {
        {"dp_tcpip.ini", DpSettingsFile({"2", "1", "1944", "127.0.0.1"})},
        {"dp_provider7.ini", DpSettingsFile({"7", "1", "1944", ""})},
        {"dp_noadapter.ini", DpSettingsFile({"2", "-1", "1944", ""})},
        {"dp_ipx.ini", DpSettingsFile({"0", "1", "3", ""})},
    };
}

} // namespace datakit
