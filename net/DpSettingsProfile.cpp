/*
 * Keeps connection settings in a profile file and records the game in a list of lobby programs.
 * dp_settings_write and dp_settings_read share one section and the same keys, so a key renamed in
 * one must be renamed in the other. Reading checks provider and adapter before it fills the
 * caller's settings, then cleans and cuts the texts; writing stores the values as given.
 */
#include "net/DirectPlayTransport.h"

#include "platform/registry/ProfileFile.h"

namespace QN_Net {
namespace {

constexpr const char* kSection = "DP_SETTINGS";
constexpr const char* kLobbyFile = "lobby_programs.ini";
// Room for the longest dotted IPv4 address, 255.255.255.255.
constexpr std::size_t kAddressChars = 15;
constexpr std::size_t kNameChars = 63;

// A missing key is treated as an empty text, so the caller cannot tell an absent entry from a
// blank one.
QN_Util::String Text(const platform::registry::ProfileFile& file, const char* key, std::size_t limit) {
    const std::string value = file.GetString(kSection, key).value_or("");
    return dplay::wire::CleanName(value, limit).c_str();
}

} // namespace

bool DirectPlayTransport::dp_settings_read(dp_settings& settings, const std::filesystem::path& file) const {
    const auto profile = platform::registry::ProfileFile::Load(file);
    const std::int32_t provider = profile.GetInt(kSection, "PROVIDER", -1);
    const std::int32_t adapter = profile.GetInt(kSection, "ADAPTER", -1);
    // A missing key gives -1 and fails here, as does a provider of 7; the settings then become the
    // defaults.
    if (provider < 0 || provider > 6 || adapter < 0) {
        dp_settings_defaults(settings);
        return false;
    }
    settings.provider = provider;
    settings.adapter = adapter;
    // From here on a missing number is no failure: it stays -1.
    settings.port = profile.GetInt(kSection, "PORT", -1);
    settings.baudRate = profile.GetInt(kSection, "BAUD_RATE", -1);
    settings.parity = profile.GetInt(kSection, "PARITY", -1);
    settings.flowControl = profile.GetInt(kSection, "FLOW_CONTROL", -1);
    settings.stopBits = profile.GetInt(kSection, "STOP_BITS", -1);
    settings.hostAddress = Text(profile, "IP_ADDRESS", kAddressChars);
    settings.phoneNumber = Text(profile, "PHONE_NUMBER", kNameChars);
    settings.comportName = Text(profile, "COMPORT_NAME", kNameChars);
    settings.modemName = Text(profile, "MODEM_NAME", kNameChars);
    // Asked last, so an unavailable provider changes that one field to 0 while the rest keeps the
    // file's values. False therefore means either full defaults or this fallback.
    const bool available = dp_provider_available(settings.provider);
    if (!available) {
        settings.provider = 0;
    }
    return available;
}

void DirectPlayTransport::dp_settings_write(const dp_settings& settings, const std::filesystem::path& file) const {
    // Starts from the loaded file, so the keys below are laid over what it already held.
    auto profile = platform::registry::ProfileFile::Load(file);
    const auto number = [&](const char* key, std::int32_t value) {
        profile.SetString(kSection, key, std::to_string(value));
    };
    const auto text = [&](const char* key, const QN_Util::String& value) {
        profile.SetString(kSection, key, value.ToChars());
    };
    number("PROVIDER", settings.provider);
    number("ADAPTER", settings.adapter);
    number("PORT", settings.port);
    text("IP_ADDRESS", settings.hostAddress);
    text("PHONE_NUMBER", settings.phoneNumber);
    text("COMPORT_NAME", settings.comportName);
    number("BAUD_RATE", settings.baudRate);
    number("PARITY", settings.parity);
    number("FLOW_CONTROL", settings.flowControl);
    number("STOP_BITS", settings.stopBits);
    text("MODEM_NAME", settings.modemName);
    profile.Save(file);
}

bool DirectPlayTransport::dp_register_lobby_program(const std::string& applicationName,
                                                    const std::string& executableName) const {
    const std::string section = dplay::wire::CleanName(applicationName, kNameLimit);
    const std::string executable = dplay::wire::CleanName(executableName, kNameLimit);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // current_path reports failure through error instead of throwing; nothing is written unless
    // both names and the folder are usable.
    if (section.empty() || executable.empty() || error) {
        return false;
    }
    // A relative path, so the list lies in the same current directory that is recorded below.
    auto registry = platform::registry::ProfileFile::Load(kLobbyFile);
    registry.SetString(section, "Guid", "5a2e9147-0c3b-4d18-9f61-a47e22d0138b");
    registry.SetString(section, "CurrentDirectory", folder.string());
    registry.SetString(section, "Path", folder.string());
    registry.SetString(section, "File", executable);
    registry.SetString(section, "LauncherPath", folder.string());
    registry.SetString(section, "Launcher", executable);
    registry.SetString(section, "CommandLine", "");
    registry.SetString(section, "Description", "");
    return registry.Save(kLobbyFile);
}

} // namespace QN_Net
