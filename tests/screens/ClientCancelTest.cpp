#include "screens/ClientCancel.h"
#include "ai/PlayerLinks.h"
#include "ai/PlayerManager.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"

#include <gtest/gtest.h>

#include <string>

namespace screens {
namespace {

// The screens that wind down at a cancel, with whether each has armed its exit.
struct Handler {
    shell::GameWindowClass* window;
    bool (*armed)();
};

bool Armed(const Screen& screen) {
    return screen.cancelled;
}

const Handler kHandlers[] = {
    {&multiplayerScreen, [] { return Armed(multiplayerScreen); }},
    {&mpHostScreen, [] { return Armed(mpHostScreen); }},
    {&mpJoinScreen, [] { return Armed(mpJoinScreen); }},
    {&gameScreen, [] { return Armed(gameScreen); }},
    {&mapScreen, [] { return Armed(mapScreen); }},
    {&strategicScreen, [] { return Armed(strategicScreen); }},
    {&taskForceScreen, [] { return Armed(taskForceScreen); }},
    {&inGameScreen, [] { return inGameScreen.clientCancelled; }},
    {&debriefingScreen, [] { return Armed(debriefingScreen); }},
};

// Every handler's window closed and unarmed again.
void Disarm() {
    for (const Handler& handler : kHandlers) {
        handler.window->visible = false;
        handler.window->fading = false;
        handler.window->fadeAlpha = 0.0f;
        if (auto* screen = dynamic_cast<Screen*>(handler.window)) {
            screen->cancelled = false;
            screen->delay = 0.0f;
        }
    }
    inGameScreen.clientCancelled = false;
}

// The screen state names the screen whose exit a cancel arms, and only while that screen is open; the briefing text
// and states outside network play arm none. The player slots return to single play in every case.
TEST(ClientCancelTest, ArmsOnlyTheOpenScreenOfTheStateAndEndsNetworkPlay) {
    const struct {
        std::int32_t state;
        const shell::GameWindowClass* screen; // null for none
    } cases[] = {
        {5, &multiplayerScreen}, {6, &mpHostScreen},     {7, &mpJoinScreen},
        {8, &gameScreen},        {9, nullptr},           {10, &mapScreen},
        {11, &strategicScreen},  {12, &taskForceScreen}, {13, &inGameScreen},
        {14, &debriefingScreen}, {0, nullptr},           {4, nullptr},
        {15, nullptr},
    };
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.CreatePlayers();
    const std::int32_t savedState = shell::ScreenState;
    for (const auto& test : cases) {
        for (const bool open : {true, false}) {
            const std::string what = "state " + std::to_string(test.state) + (open ? " open" : " closed");
            Disarm();
            for (const Handler& handler : kHandlers) {
                handler.window->visible = open;
            }
            players.SetupHost();
            shell::ScreenState = test.state;
            DispatchClientCanceled();
            for (const Handler& handler : kHandlers) {
                EXPECT_EQ(handler.armed(), open && handler.window == test.screen) << what;
            }
            EXPECT_FALSE(players.IsNetworkGame()) << what;
        }
    }
    Disarm();
    shell::ScreenState = savedState;
    players.SetupSinglePlayer();
}

// A local cancel goes to the lock-step queue for the next frame, from this machine's slot.
TEST(ClientCancelTest, PostsTheCancelFromTheLocalSlotForTheNextFrame) {
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    players.CreatePlayers();
    players.SetupClient();
    RVI::PlayerLinks roles(players);
    QN_Net::NetLinks links;
    links.roles = &roles;
    QN_Net::NetManager manager(links);
    const QN_Net::ActiveManager active(manager);
    manager.nextFrameTurn = 40;
    PostClientCanceled();
    const QN_Net::EventQueue& queue = manager.queues[static_cast<std::size_t>(manager.phase)];
    ASSERT_EQ(queue.Size(), 1);
    const QN_Net::Event* cancel = queue.Front();
    EXPECT_EQ(cancel->GetClassInfo(), &QN_Net::EventClientCanceled::classInfo);
    EXPECT_EQ(cancel->player, 1);
    EXPECT_EQ(cancel->turn, 40);
    EXPECT_EQ(cancel->phase, manager.phase);
    players.SetupSinglePlayer();
}

} // namespace
} // namespace screens
