#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// Where network play starts: the player types a name, chooses to host or to join (then types the host's address),
// and Next starts the transport and hosts or joins behind a "please wait" box; success leads to the host or the join
// lobby, failure tells why and stays. Back returns to the main menu. Opening it ends any running session.
class MultiplayerScreen : public Screen {
public:
    enum Gadget : std::size_t { kJoinSwitch, kNext, kBack, kNameEntry, kAddressEntry };
    enum Action : std::int32_t { kToLobby = 1, kToMainMenu = 2 };

    static constexpr std::int32_t kMaxNameLength = 10;
    static constexpr std::int32_t kMaxAddressLength = 16;
    static constexpr const char* kAddressCharacters = "0123456789.";
    // The longest dotted address: the address field's words are set no larger than shows it whole.
    static constexpr const char* kWidestAddress = "255.255.255.255";
    // String-table texts.
    static constexpr int kEnterAddressText = 51;
    static constexpr int kEnterNameText = 52;
    static constexpr int kInitializingText = 53;
    static constexpr int kCreateFailedText = 54;
    static constexpr int kGameFullText = 55;
    static constexpr int kJoinFailedText = 56;
    static constexpr int kValidAddressText = 69;
    static constexpr const char* kDataFileErrorText = "Error! Unable to open or locate file: ";

    MultiplayerScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // A cancel of the session: after the delay the screen opens afresh.
    void OnClientCanceled() { ClientCanceled(); }
    // The next opening offers the join to the options' host address rather than hosting: after a join from the
    // command line failed, the player sees the address given and may try it again.
    void JoinAtNextOpening() { joinAtOpening = true; }

    // The printable characters of code page 1252, which the player's name is stored and sent in.
    static const QN_Util::String& NameCharacters();

    bool hostMode = true;
    bool joinAtOpening = false;
    // The address entry's text at the last Next.
    QN_Util::String addressText;
    // Next was accepted: the box is shown this step, the transport starts the next.
    bool connectRequested = false;
    bool connectNow = false;
    // The data files are checked once a run: a failure reported once is not reported at each opening.
    bool dataFilesChecked = false;

private:
    void CheckDataFiles();
    void SwitchMode();
    void AcceptNext();
    void StoreTypedFields();
    void Connect();
    QN_Util::String TypedName() const;
};

} // namespace screens
