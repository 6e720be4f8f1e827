/*
 * Brings the program up, runs its main loop and takes it down again. WinMain calls
 * InitApplication, which creates the window, the engine and then the game's systems, and calls
 * ShutdownApplication whether or not that succeeded. The two are tied together by the flags in
 * `made`: a step sets its flag once it is done, and shut-down undoes the steps whose flags are
 * set. LoadWorld and UnloadWorld bracket a battle world within that span, with BattleWorldLoaded
 * telling shut-down whether one is still there.
 */
#include "shell/Application.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/world/toolkits/Bmp.h"
#include "engine/world/toolkits/Png.h"
#include "platform/debug/DebugOutput.h"
#include "platform/dialog/MessageBox.h"
#include "platform/registry/InstallPath.h"
#include "shell/EnginePlugins.h"
#include "shell/MainCamera.h"
#include "shell/MessageBoxes.h"
#include "shell/audio/AudioStartup.h"
#include "shell/base/MainWindow.h"
#include "shell/base/Neighbours.h"
#include "shell/base/PlatformOperations.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "util/2d/UtilLibrary.h"
#include "util/2d/Video.h"
#include "util/PerfTimer.h"
#include "util/RandomDraws.h"
#include "util/String.h"

#include <filesystem>
#include <system_error>

namespace shell {
namespace {

constexpr std::int32_t kMaxSubSystems = 16;
constexpr std::int32_t kModeWidth = 1024;
constexpr std::int32_t kModeHeight = 768;
constexpr std::int32_t kNoInitFlags = 0;
constexpr const char* kVideoFolder = "Videos\\";
constexpr float kHalf = 0.5f;
constexpr const char* kDefaultWorldFile = "models\\stadium.bsp";
constexpr engine::Rgba kFrameRateInk{0x00, 0x00, 0x00, 0xFF};
constexpr engine::Rgba kFrameRatePaper{0xFF, 0xFF, 0xFF, 0xFF};

// What start-up has made, so that shut-down takes down only that, also after a failed start-up.
struct Made {
    bool engineInitialised = false;
    bool engineOpen = false;
    bool engineStarted = false;
    bool environment = false;
    bool utilLibrary = false;
    bool net = false;
    bool gameTables = false;
    bool input = false;
    // The window stack has two flags because it is created before the net and the game tables but
    // started after them, so a start-up can fail in between.
    bool windowStack = false;
    bool windowStackStarted = false;
    bool audio = false;
};
Made made;

// Relative paths used from here on, such as the video folder, resolve against this folder. Without
// a registered path the current folder stays as it is.
void SetInstallFolder() {
    if (const std::optional<std::string> folder = platform::registry::ReadInstallPath()) {
        std::error_code error;
        std::filesystem::current_path(*folder, error); // a folder that cannot be entered leaves the current one
    }
}

// Undoes start, open and init in that order, as far as they were reached. Clearing the flags lets
// InitEngine call this on a failure and ShutdownApplication call it again without ending a stage
// twice. The last error is fetched into a local and dropped.
void CloseEngine() {
    if (made.engineStarted) {
        engine::EngineStop();
        made.engineStarted = false;
    }
    if (made.engineOpen) {
        engine::EngineClose();
        made.engineOpen = false;
    }
    if (made.engineInitialised) {
        engine::EngineTerm();
        made.engineInitialised = false;
    }
    engine::EngineSetDevice(nullptr);
    engine::EngineError error{};
    engine::ErrorGet(error);
}

void ChooseScreenAfterIntro(const CommandLineChoice& choice) {
    ScreenAfterIntro = choice.screen;
    if (choice.screen == AfterIntro::HostLobby) {
        Screens().SetAutoHost(choice.name, choice.address);
    } else if (choice.screen == AfterIntro::ClientLobby) {
        Screens().SetAutoJoin(choice.name, choice.address);
    }
}

} // namespace

std::int32_t SelectVideoMode() {
    const std::int32_t subSystems = engine::EngineGetNumSubSystems();
    if (subSystems <= 0) {
        return 0;
    }
    // The names are read as the original did, though nothing shows them.
    char names[kMaxSubSystems][engine::kSubSystemNameSize];
    for (std::int32_t i = 0; i < subSystems && i < kMaxSubSystems; ++i) {
        engine::EngineGetSubSystemInfo(names[i], i);
    }
    const std::int32_t current = engine::EngineGetCurrentSubSystem();
    const std::int32_t modes = engine::EngineGetNumVideoModes();
    // One past the last index stands for no match. With 12 modes, indexed 0 to 11, a failed search
    // leaves 12, and EngineSetVideoMode is then relied on to refuse it, which makes this function
    // return 0.
    std::int32_t chosen = modes;
    for (std::int32_t i = 0; i < modes; ++i) {
        engine::VideoModeInfo mode{};
        engine::EngineGetVideoModeInfo(&mode, i);
        if ((mode.flags & engine::VideoModeExclusive) != 0 && mode.width == kModeWidth && mode.height == kModeHeight) {
            chosen = i;
            break;
        }
    }
    if (engine::EngineSetSubSystem(current) == 0 || engine::EngineSetVideoMode(chosen) == 0) {
        return 0;
    }
    // The chosen mode's size replaces the window's size in AppRecord; the camera, the view window
    // and the mouse position are set up from it later.
    engine::VideoModeInfo mode{};
    engine::EngineGetVideoModeInfo(&mode, chosen);
    if ((mode.flags & engine::VideoModeExclusive) != 0) {
        AppRecord.width = mode.width;
        AppRecord.height = mode.height;
        FullScreen = true;
    }
    return 1;
}

void CreateDefaultWorld() {
    // The world file's engine path is made and freed around the world's creation, though the empty world reads no
    // file.
    char* path = PathnameCreate(kDefaultWorldFile);
    MainWorld = Environment().CreateBattleWorld();
    PathnameDestroy(path);
    if (MainWorld == nullptr) {
        TheCamera().Destroy();
        return;
    }
    // The camera is entered in the world and also told of it. ShutdownApplication has to undo both
    // before it destroys the world.
    Environment().AddCameraToWorld(MainWorld, TheCamera().GetEngineCamera());
    TheCamera().SetWorld(MainWorld);
}

// The order matters: the plugins are attached between init and open, the video mode is chosen
// between open and start, and the camera comes after the mode because it takes its size from
// AppRecord. A failure that returns without CloseEngine leaves the flags set, and
// ShutdownApplication closes the engine from them.
std::int32_t InitEngine() {
    engine::EngineSetDevice(engine::D3D7GetDeviceRecord());
    if (engine::EngineInit(nullptr, kNoInitFlags) == 0) {
        return 0;
    }
    made.engineInitialised = true;
    if (AttachEnginePlugins() == 0) {
        return 0;
    }
    if (engine::EngineOpen(MainWindowParameter()) == 0) {
        return 0;
    }
    made.engineOpen = true;
    if (SelectVideoMode() == 0) {
        CloseEngine();
        return 0;
    }
    if (engine::EngineStart() == 0) {
        CloseEngine();
        return 0;
    }
    made.engineStarted = true;
    if (engine::BmpRegisterFileFormat() == 0 || engine::PngRegisterFileFormat() == 0) {
        CloseEngine();
        return 0;
    }
    engine::ResourcesSetArenaSize(kResourceArenaBytes);
    if (!TheCamera().Create(AppRecord.width, AppRecord.height, true)) {
        return 0;
    }
    TheCamera().SetFarClipPlane(kFarClipPlane);
    TheCamera().SetNearClipPlane(kNearClipPlane);
    // The program goes on without a console.
    if (!StartConsole(TheCamera().GetEngineCamera()->frameBuffer)) {
        platform::debug::DebugOutput("The developer console could not be made.\n");
    }
    CreateDefaultWorld();
    return 1;
}

std::int32_t InitApplication(const std::vector<std::string>& arguments) {
    SetInstallFolder();
    QN_Util::SetVideoFolder(kVideoFolder);
    ChooseScreenAfterIntro(ParseCommandLine(arguments));
    // Back to the defaults before the window is made from them; SelectVideoMode may change the
    // size afterwards.
    AppRecord = ApplicationRecord{};
    if (!CreateMainWindow(AppRecord.name, AppRecord.width, AppRecord.height)) {
        return 0;
    }
    if (InitEngine() == 0) {
        platform::dialog::ShowMessageBox(kErrorCaption, QN_Util::String::FromResource(kEngineEnvironmentText).ToChars(),
                                         platform::dialog::MessageBoxIcon::Error);
        AppRecord.quitRequested = 1;
        return 0;
    }
    FrameRateCharset = engine::CharsetCreate(&kFrameRateInk, &kFrameRatePaper);
    if (FrameRateCharset == nullptr) {
        ShowError(kCharsetFailed);
        return 0;
    }
    TheCamera().SetViewWindow(AppRecord.width, AppRecord.height, kViewWindowWidth, kViewAspect);
    SetMousePosition(static_cast<float>(AppRecord.width) * kHalf, static_cast<float>(AppRecord.height) * kHalf);
    // Has to come before the NowMs call below, which supplies the random seed.
    QN_Util::PerfTimer::Init();
    Screens().CreateInput();
    made.input = true;
    // On failure the flag stays false, so shut-down does not call ShutdownEnvironmentSystem for a
    // system that never came up.
    if (!Environment().InitEnvironmentSystem(TheCamera().GetEngineCamera(), MainWorld)) {
        return 0;
    }
    made.environment = true;
    Environment().SetImageSearchPath();
    Screens().CreateWindowStack();
    made.windowStack = true;
    QN_Util::InitUtilLibrary();
    made.utilLibrary = true;
    Net().InitNet();
    made.net = true;
    Environment().LoadMiniData();
    StartupSeed = static_cast<std::uint32_t>(QN_Util::PerfTimer::NowMs());
    QN_Util::SeedEngineRand(StartupSeed);
    Battle().InitGameTables();
    made.gameTables = true;
    // The windows read the game tables, so they start after InitGameTables and are shut down
    // before the tables are freed.
    Screens().StartUp();
    made.windowStackStarted = true;
    // Seeded after the windows have started, so whatever they drew from the C generator does not
    // shift the sequence that follows.
    QN_Util::SeedCRand(StartupSeed);
    // Without audio the game runs silent.
    made.audio = StartAudio(MainWindowParameter());
    return 1;
}

void ShutdownApplication() {
    if (made.audio) {
        StopAudio();
        made.audio = false;
    }
    // The battle goes and the windows close before the game tables they read are freed.
    if (BattleCreated) {
        Battle().FreeBattle();
    }
    if (BattleWorldLoaded) {
        UnloadWorld();
    }
    if (FrameRateCharset != nullptr) {
        engine::CharsetDestroy(FrameRateCharset);
        FrameRateCharset = nullptr;
    }
    if (made.windowStackStarted) {
        Screens().ShutDown();
        made.windowStackStarted = false;
    }
    // Just the cursor goes here. The flag stays set because the stack itself is deleted further
    // down, after the camera and the console.
    if (made.windowStack) {
        Screens().DeleteCursor();
    }
    if (made.input) {
        Screens().DeleteInput();
        made.input = false;
    }
    if (made.gameTables) {
        Battle().FreeGameTables();
        made.gameTables = false;
    }
    if (made.environment) {
        Environment().ShutdownEnvironmentSystem();
        Environment().ClearTrees();
        made.environment = false;
    }
    if (made.net) {
        Net().ShutdownNet();
        made.net = false;
    }
    if (made.utilLibrary) {
        QN_Util::ShutdownUtilLibrary();
        made.utilLibrary = false;
    }
    // The camera leaves the world while both still exist. After a failed start-up either may be
    // missing, hence the two checks.
    if (TheCamera().IsCreated() && MainWorld != nullptr) {
        Environment().RemoveCameraFromWorld(MainWorld, TheCamera().GetEngineCamera());
    }
    // These two calls depend on no flag, so they also run after a start-up that failed before
    // anything was loaded.
    Environment().FreeBuildings();
    Environment().CleanupAllClumps();
    if (MainWorld != nullptr) {
        TheCamera().SetWorld(nullptr);
        Environment().DestroyWorld(MainWorld);
        MainWorld = nullptr;
    }
    TheCamera().Destroy();
    StopConsole();
    if (made.windowStack) {
        Screens().DeleteWindowStack();
        made.windowStack = false;
    }
    // The engine closes after the camera, world and character set made with it are gone, and the
    // window goes last because the engine was opened on it.
    CloseEngine();
    DestroyMainWindow();
}

std::int32_t WinMain(const std::vector<std::string>& arguments, MessageSource& messages) {
    if (InitApplication(arguments) == 0) {
        ShowError(kInitializationFailed);
        ShutdownApplication();
        return 0;
    }
    const std::int32_t result = RunMainLoop(messages);
    ShutdownApplication();
    return result;
}

// The stored path loses its extension, so "maps\\town.bsp" is kept as "maps\\town", while the
// environment gets the full path. The flag is set last, once the overlays exist.
void LoadWorld(const std::string& path) {
    WorldPath = QN_Util::String(path.c_str()).StripExtension().ToChars();
    Environment().LoadEnvironment(path);
    BattleView().CreateBattleOverlays();
    BattleWorldLoaded = true;
}

// Undoes LoadWorld in reverse, overlays before environment, after freeing the shots. WorldPath
// keeps its value.
void UnloadWorld() {
    Combat().FreeShots();
    BattleView().DestroyBattleOverlays();
    Environment().ResetEnvironment();
    BattleWorldLoaded = false;
}

} // namespace shell
