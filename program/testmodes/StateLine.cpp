/*
 * Writes one line of text about the game's state each time Write is called. CurrentState puts the
 * line together from global state (the window stack, the shell's screen state, the network manager
 * and the current campaign) and changes none of it. Each helper copes with its source being
 * absent, so a line can be written at any step, even before a campaign or a manager exists.
 */
#include "program/testmodes/StateLine.h"

#include "gamedata/Campaign.h"
#include "net/NetManager.h"
#include "screens/Screen.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/windows/WindowStackNode.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

std::string TopWindowName() {
    const shell::WindowStackNode* top = shell::GetTopWindowNode();
    if (top == nullptr || top->window == nullptr) {
        return "-";
    }
    // The stack can hold windows that are not screens and so have no name to read here; they show
    // as "?", while "-" means there is no top window.
    const auto* screen = dynamic_cast<const screens::Screen*>(top->window);
    return screen != nullptr ? std::string(screen->name) : "?";
}

std::string CampaignFile() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    return campaign != nullptr ? std::string(campaign->GetFileName().ToChars()) : "-";
}

std::string BattleKey() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    return campaign != nullptr ? std::to_string(campaign->GetBattleKey()) : "-";
}

// A message box that waits for its button: its text, which tells the notices of the network apart. A box
// without a button (loading, connecting) is left out.
std::string ButtonBox() {
    const screens::MessageBoxScreen& box = screens::messageBoxScreen;
    if (!box.IsShown() || box.kind == screens::MessageBoxScreen::kPlain) {
        return "";
    }
    return ", box " + std::string(box.text.ToChars());
}

// The line's part after "step <n>: ", for the game as it is now.
std::string CurrentState() {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    return "top " + TopWindowName() + ", screen " + std::to_string(shell::ScreenState) + ", phase " +
           (manager != nullptr ? std::to_string(manager->phase) : std::string("-")) + ", campaign " + CampaignFile() +
           ", battle " + BattleKey() + ButtonBox();
}

} // namespace

std::unique_ptr<StateLineLog> StateLineLog::FromEnvironment() {
    const char* path = std::getenv("TAVO_TEST_STATE");
    // An empty value counts as unset.
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    // Truncating drops the lines of an earlier run.
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        std::fprintf(stderr, "Scripted run: cannot write the state lines to %s\n", path);
        std::exit(2);
    }
    return std::make_unique<StateLineLog>(std::move(file));
}

StateLineLog::StateLineLog(std::ofstream file) : file_(std::move(file)) {}

void StateLineLog::Write(std::int32_t step) {
    file_ << "step " << step << ": " << CurrentState() << '\n';
    // Flushed at each step so that the lines written so far survive if the program ends abruptly.
    file_.flush();
}
