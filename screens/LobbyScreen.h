#pragma once

#include "screens/Screen.h"
#include "shell/widgets/Gadget.h"
#include "util/2d/Font2.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace QN_Net {
class Chat;
}
namespace QN_UI {
class TextEdit;
}

namespace screens {

// What the host's and the client's lobbies share: the page, the chat entry under the log of the last five chat lines,
// the opening delay, the 0.5 s fade before each switch, and the name and address the command line gave for creating
// or joining the session at start-up.
class LobbyScreen : public Screen {
public:
    static constexpr float kOpeningDelay = 1.0f;
    static constexpr float kActionDelay = 0.5f;
    static constexpr std::int32_t kChatLogLimit = 5;
    // The log: a line per chat from (213, 250) down, 50 pixels apart, each wrapped into two lines of 588 pixels.
    static constexpr std::int32_t kLogX = 213;
    static constexpr std::int32_t kLogTop = 250;
    static constexpr std::int32_t kLogStep = 50;
    static constexpr std::int32_t kLogWidth = 588;
    static constexpr std::int32_t kLogLines = 2;
    static constexpr float kLogScale = 0.875f;
    static constexpr QN_UI::GadgetRect kChatEntryRect{213, 595, 800, 614};
    static constexpr std::int32_t kChatMaxLength = 40;
    static constexpr float kChatEntryScale = 0.75f;
    // The command line's name and address are kept in at most these many bytes; longer ones are cut.
    static constexpr std::size_t kCommandLineNameBytes = 49;
    static constexpr std::size_t kCommandLineAddressBytes = 15;
    static inline const QN_Util::String kMissingFileText = "Error! Unable to open or locate file: ";

    // The string-table entries naming the system's lines and shown while connecting from the command line; the chat
    // entry's gadget index.
    struct Texts {
        int system;
        int connecting;
    };
    LobbyScreen(std::string_view name, std::int32_t screenState, const char* pagePicture, Texts texts,
                std::size_t chatEntry);

    void Unload() override;
    bool HandleKey(float step) override;
    // The base Update and the music; nothing more while the fade from black runs. Then the delay counts down, the
    // command line's connect takes its step, and the lobby's own update follows.
    void Update(float step) override;
    void Render() override;

    // The log's line for one chat: "System: text" for the system, "<player name>: text" for slots 0 and 1; empty for
    // any other sender, which no sound machine sends.
    QN_Util::String LogLine(const QN_Net::Chat& chat) const;
    QN_UI::TextEdit* ChatEntry() const;

    bool showConnectingBox = true;
    bool connectPending = false;
    std::string commandLineName;
    std::string commandLineAddress;
    QN_Util::RefPtr<QN_Util::Font2> font;

protected:
    // The start of Load: the base Load, the screen state, the black font, the opening delay and the page.
    void BeginLobbyLoad();
    // The end of Load: the chat entry as the last gadget with the keyboard focus, the log emptied and kept at five
    // lines, no command-line connect begun, a fade from black.
    void FinishLobbyLoad();
    // The command line's name and address, each cut to its size.
    void TakeCommandLine(const std::string& name, const std::string& address);
    // Buttons and chat keys are taken: no fade, no action waiting.
    virtual bool TakesInput() const { return TakesPresses(); }
    bool FadingIn() const { return IsFading() && fadeDirection == kFadeFromBlack; }
    // The command line asked this lobby to create or join the session.
    virtual bool ConnectsFromCommandLine() const = 0;
    // Creates or joins the session under the command line's name.
    virtual void ConnectFromCommandLine() = 0;
    // What the lobby does each step after the delay counted down; `delayRanOut` once it has.
    virtual void UpdateLobby(bool delayRanOut) = 0;
    // What both connects do first: a running session ended, the transport started, the data files checked (their
    // error shown, with its OK leading to the multiplayer screen), the players made with this machine's role and the
    // command line's name. False, with the error shown, when a data file cannot be read.
    bool PrepareCommandLineSession(bool hosting);
    // Shows the text with OK, whose press winds the session down through the client-cancel dispatch.
    static void ShowEndingBox(const QN_Util::String& text);

private:
    void HandleChatKeys();
    // Connecting from the command line, a step at a time while the transport is not connected: the connecting box
    // shows for one step, so that it is drawn before the blocking connect, which runs on the next.
    void StepCommandLineConnect();

    const char* const pagePicture_;
    const Texts texts_;
    const std::size_t chatEntry_;
};

} // namespace screens
