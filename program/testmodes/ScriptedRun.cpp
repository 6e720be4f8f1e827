/*
 * Feeds the main loop from a script by standing in as its message source. FromFile parses the
 * script and reads the settings from the environment; after that, Peek drives the run. It hands
 * out waiting window messages first, and once the queue is empty it captures or reports on the
 * step that just ran, pushes the next step's input, chooses whether that step is drawn, and
 * advances the clock. The count kept by StepCounter ties this together: actions are looked up by
 * exact step number, so a pass that ran two steps would skip the actions of one.
 */
#include "program/testmodes/ScriptedRun.h"

#include "program/testmodes/SoldierPlaces.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "platform/ddraw/PixelCodec.h"
#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Surface.h"
#include "platform/debug/DebugOutput.h"
#include "platform/window/ScriptedInput.h"
#include "platform/window/UnseenFrames.h"
#include "platform/window/WindowMessages.h"
#include "program/BattleHolders.h"
#include "program/testmodes/SoldierFates.h"
#include "shell/MainCamera.h"
#include "shell/base/MainWindow.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>

namespace {

constexpr std::int32_t kRgbBytes = 3;
constexpr int kPngBitDepth = 8;

// The back buffer's pixels as 0x00RRGGBB, top row first; empty when it cannot be read.
std::vector<std::uint32_t> ReadBackBuffer(std::uint32_t& width, std::uint32_t& height) {
    std::vector<std::uint32_t> pixels;
    const engine::Camera* camera = shell::TheCamera().GetEngineCamera();
    platform::ddraw::Surface* surface =
        camera != nullptr ? engine::D3D7RasterGetTextureSurface(camera->frameBuffer) : nullptr;
    platform::ddraw::SurfaceDesc desc;
    if (surface == nullptr ||
        surface->Lock(nullptr, desc, platform::ddraw::LockFlag::Wait | platform::ddraw::LockFlag::ReadOnly) !=
            platform::ddraw::Results::Ok) {
        return pixels;
    }
    // The surface is locked from here on, so a known and an unknown pixel layout must both reach
    // the Unlock below. An unknown layout leaves width and height untouched and the result empty.
    const std::optional<platform::ddraw::PixelLayout> layout = platform::ddraw::LayoutOf(desc.pixelFormat);
    if (layout) {
        const std::uint32_t bytes = platform::ddraw::BitsPerPixel(*layout) / 8;
        width = desc.width;
        height = desc.height;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (std::uint32_t y = 0; y < height; ++y) {
            // Rows lie pitch bytes apart, which can be more than the pixels fill: 640 pixels of 2
            // bytes take 1280 bytes, yet the next row may start later.
            const auto* row = static_cast<const std::uint8_t*>(desc.surface) + static_cast<std::size_t>(y) * desc.pitch;
            for (std::uint32_t x = 0; x < width; ++x) {
                // Zeroed for each pixel because a 2-byte format fills only part of it, and the
                // rest must not reach ToArgb with stray bits.
                std::uint32_t value = 0;
                std::memcpy(&value, row + x * bytes, bytes);
                pixels.push_back(platform::ddraw::ToArgb(value, *layout) & 0x00FFFFFF);
            }
        }
    }
    surface->Unlock(nullptr);
    return pixels;
}

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, std::uint32_t width,
              std::uint32_t height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * kRgbBytes);
    // The shifts take the bytes out in the order red, green, blue: 0x00123456 becomes 0x12, 0x34,
    // 0x56.
    for (const std::uint32_t pixel : pixels) {
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<std::uint8_t>(pixel >> kPngBitDepth));
        rgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    // The row stride of 0 tells libpng that the rows are packed without padding, as the loop above
    // leaves them.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// What the deployment's start switch and the surrender pop-up post, for a script to post; null without a manager.
QN_Util::RefPtr<QN_Net::Event> Post(const std::string& what) {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (manager == nullptr) {
        std::fprintf(stderr, "Scripted run: no lock-step manager for the %s\n", what.c_str());
        return {};
    }
    // Any word other than "start" becomes a surrender. Either event carries the phase, next turn
    // and local slot the manager has at this moment, and the returned reference lets the caller
    // record the event after it is queued.
    QN_Util::RefPtr<QN_Net::Event> event;
    if (what == "start") {
        event = new QN_Net::EventStartGame(manager->phase, manager->nextFrameTurn, manager->LocalSlot());
    } else {
        event = new QN_Net::EventSurrender(manager->phase, manager->nextFrameTurn, manager->LocalSlot());
    }
    manager->EnqueueEvent(event.Get());
    return event;
}

// TAVO_TEST_PORT's port; false, with the reason in `error`, for a value that is not one.
bool ReadPort(std::optional<std::uint16_t>& port, std::string& error) {
    const char* text = std::getenv("TAVO_TEST_PORT");
    std::int64_t value = 0;
    // Unset and empty both leave the port without a value, and Peek then does not touch the
    // manager's own port.
    if (text == nullptr || text[0] == '\0') {
        return true;
    }
    if (!battlerun::ReadRunNumber(text, 1, std::numeric_limits<std::uint16_t>::max(), value)) {
        error = "TAVO_TEST_PORT is no port from 1 to 65535: " + std::string(text);
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

// TAVO_TEST_DRAW's steps between frames drawn: 1 for "all" or no value, 0 for "captures", or the count given; false,
// with the reason in `error`, for another value.
bool ReadDrawing(std::int32_t& drawnEvery, std::string& error) {
    constexpr std::int64_t kMostSteps = 1000;
    const char* text = std::getenv("TAVO_TEST_DRAW");
    const std::string value = text != nullptr ? text : "";
    std::int64_t steps = 0;
    if (value.empty() || value == "all") {
        drawnEvery = 1;
    } else if (value == "captures") {
        drawnEvery = 0;
    } else if (battlerun::ReadRunNumber(value.c_str(), 1, kMostSteps, steps)) {
        drawnEvery = static_cast<std::int32_t>(steps);
    } else {
        error = "TAVO_TEST_DRAW is neither \"all\", \"captures\" nor a count of steps up to 1000: " + value;
        return false;
    }
    return true;
}

// The variable's value among the two it may take, the first when it is not set; false, with the reason in `error`,
// for another value.
bool ReadChoice(const char* variable, const char* first, const char* second, bool& isSecond, std::string& error) {
    const char* text = std::getenv(variable);
    const std::string value = text != nullptr ? text : "";
    isSecond = value == second;
    if (!isSecond && !value.empty() && value != first) {
        error = std::string(variable) + " is neither \"" + first + "\" nor \"" + second + "\": " + value;
        return false;
    }
    return true;
}

// Each line of the soldiers' places in the step's frame, marked with the step.
void WriteSoldierPlaces(std::int32_t step) {
    std::istringstream lines(SoldierPlaces());
    for (std::string line; std::getline(lines, line);) {
        std::fprintf(stderr, "Scripted run: step %d: %s\n", step, line.c_str());
    }
}

} // namespace

// The lowest possible value puts the counter ahead of the other objects, so the count already
// includes the running step when they update.
ScriptedRun::StepCounter::StepCounter() : Updateable(std::numeric_limits<std::int32_t>::min(), "Scripted steps") {}

void ScriptedRun::StepCounter::Update(float /*stepSeconds*/) {
    ++steps;
}

std::unique_ptr<ScriptedRun> ScriptedRun::FromFile(const std::string& path, std::string& error) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    // This catches a file that cannot be opened. An empty one passes, because inserting nothing
    // sets the fail bit on the string stream and not on the file, and it goes to the parser as
    // empty text.
    if (!file) {
        error = "cannot read the script " + path;
        return nullptr;
    }
    std::optional<std::vector<ScriptAction>> actions = ParseInputScript(text.str(), error);
    if (!actions) {
        error = path + ", " + error;
        return nullptr;
    }
    Settings settings;
    if (!ReadPort(settings.port, error) || !ReadDrawing(settings.drawnEvery, error) ||
        !ReadChoice("TAVO_TEST_PACE", "free", "real", settings.realTime, error)) {
        return nullptr;
    }
    // Captures go beside the script: "tests/run.txt" gives "tests", and a bare "run.txt" gives
    // ".". For "/run.txt" the folder is empty, and the slash Capture adds still makes a path in
    // the root.
    const std::size_t slash = path.find_last_of('/');
    return std::make_unique<ScriptedRun>(std::move(*actions), slash == std::string::npos ? "." : path.substr(0, slash),
                                         settings);
}

ScriptedRun::ScriptedRun(std::vector<ScriptAction> actions, std::string folder, const Settings& settings)
    : actions_(std::move(actions)), folder_(std::move(folder)), settings_(settings) {}

ScriptedRun::~ScriptedRun() {
    // The unseen setting lives outside this object, so a run that ended on a skipped frame would
    // otherwise leave it switched on.
    platform::window::SetFramesUnseen(false);
}

bool ScriptedRun::DrawsAt(std::int32_t step) const {
    // Peek asks this before the step runs. Soldiers counts like Capture because the places it
    // reports belong to a drawn frame.
    return std::any_of(actions_.begin(), actions_.end(), [step](const ScriptAction& action) {
        return action.step == step &&
               (action.kind == ScriptAction::Kind::Capture || action.kind == ScriptAction::Kind::Soldiers);
    });
}

bool ScriptedRun::Capture(const std::string& name) const {
    // The choice to draw was made before the step ran. If no capture was known for it then, the
    // frame was left out and the back buffer does not show this step.
    if (platform::window::FramesUnseen()) {
        std::fprintf(stderr, "Scripted run: the frame for %s was not drawn: a capture needs a step after its trigger\n",
                     name.c_str());
        return false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint32_t> pixels = ReadBackBuffer(width, height);
    return !pixels.empty() && WritePng(folder_ + "/" + name, pixels, width, height);
}

bool ScriptedRun::PushActionsOf(std::int32_t step) {
    bool pushed = false;
    for (const ScriptAction& action : actions_) {
        if (action.step != step) {
            continue;
        }
        switch (action.kind) {
            case ScriptAction::Kind::Move:
                if (const platform::window::GlWindow* window = shell::MainWindowHandle()) {
                    platform::window::SetMousePosition(*window, action.x, action.y);
                }
                break;
            case ScriptAction::Kind::Press:
            case ScriptAction::Kind::Release:
                platform::window::PushMouseButton(action.button, action.kind == ScriptAction::Kind::Press);
                break;
            case ScriptAction::Kind::KeyDown:
            case ScriptAction::Kind::KeyUp:
                if (!platform::window::PushKey(action.name, action.kind == ScriptAction::Kind::KeyDown)) {
                    std::fprintf(stderr, "Scripted run: no key \"%s\"\n", action.name.c_str());
                }
                break;
            case ScriptAction::Kind::Type:
                if (!platform::window::PushText(action.name)) {
                    std::fprintf(stderr, "Scripted run: cannot type \"%s\"\n", action.name.c_str());
                }
                break;
            case ScriptAction::Kind::Post:
                if (const QN_Util::RefPtr<QN_Net::Event> posted = Post(action.name); posted && recording_) {
                    recording_->Given(*posted);
                }
                continue;
            // Holders and fates are printed before their step runs, so at step 10 they tell what
            // step 9 left. Captures and soldiers' places at step 10 are taken after it has run.
            case ScriptAction::Kind::Holders:
                std::fprintf(stderr, "Scripted run: unfilled holders: %s\n", UnfilledBattleHolders(true).c_str());
                continue;
            case ScriptAction::Kind::Fates:
                for (const std::string& line : SoldierFates()) {
                    std::fprintf(stderr, "Scripted run: %s\n", line.c_str());
                }
                continue;
            case ScriptAction::Kind::Close:
                shell::PostQuitMessage(0);
                break;
            case ScriptAction::Kind::Capture:
            case ScriptAction::Kind::Soldiers:
                continue;
        }
        // Only the cases that break get here; those that continue put no window input in. A move
        // without a window or an unknown key still counts as pushed, which merely makes Peek look
        // at the queue once more.
        pushed = true;
    }
    return pushed;
}

bool ScriptedRun::Peek(platform::window::WindowMessage& message) {
    // The manager may not exist at the first calls, so the port is kept until it does. The reset
    // makes this happen once, and later changes to the manager's port are then left alone.
    if (settings_.port && QN_Net::TheNetManager != nullptr) {
        QN_Net::TheNetManager->transportSettings.port = *settings_.port;
        settings_.port.reset();
    }
    // Draining the queue before anything else means that input pushed for a step is handed out
    // before the clock moves on to that step.
    if (platform::window::PeekWindowMessage(message)) {
        return true;
    }
    // Nothing waits: the frame of the step that ran last is captured, the next step's input goes in, and the clock
    // moves on by one step so that the loop runs it.
    const std::int32_t done = counter_.steps;
    // Peek can be called several times at the same count, once for each message it hands out, so
    // this guard keeps the captures and the state line to one per step. It starts at 0, so nothing
    // is captured before step 1 has run.
    if (capturedAfter_ != done) {
        capturedAfter_ = done;
        triggers_.Observe(done, shell::ScreenState, actions_);
        if (stateLines_) {
            stateLines_->Write(done);
        }
        for (const ScriptAction& action : actions_) {
            if (action.step != done) {
                continue;
            }
            if (action.kind == ScriptAction::Kind::Capture && !Capture(action.name)) {
                std::fprintf(stderr, "Scripted run: cannot capture %s\n", action.name.c_str());
            } else if (action.kind == ScriptAction::Kind::Soldiers) {
                WriteSoldierPlaces(done);
            }
        }
    }
    // With 4 steps done, the input of step 5 goes in and Peek returns the first message of it. The
    // following calls drain the rest, and the one that finds the queue empty skips this block, as
    // pushedFor_ is 5 by then, and advances the clock.
    if (pushedFor_ != done + 1) {
        pushedFor_ = done + 1;
        if (PushActionsOf(pushedFor_)) {
            return platform::window::PeekWindowMessage(message);
        }
    }
    if (settings_.drawnEvery != 1) {
        const std::int32_t next = done + 1;
        // With a count of 4, steps 4, 8 and 12 are drawn besides those DrawsAt names. The test for
        // more than 1 also keeps a count of 0 away from the remainder, which would divide by zero.
        const bool drawn = DrawsAt(next) || (settings_.drawnEvery > 1 && next % settings_.drawnEvery == 0);
        platform::window::SetFramesUnseen(!drawn);
    }
    const std::int32_t stepMs = shell::CurrentStepLength();
    if (settings_.realTime) {
        const auto now = std::chrono::steady_clock::now();
        std::this_thread::sleep_until(nextStepDue_);
        // Adding to the due time and not to the wake-up time keeps late wake-ups from piling up:
        // due at 100 ms with a 40 ms step, the next is due at 140 even if the sleep ended at 103.
        // A pass that arrives late, at 130, makes it 170, so lost time is not caught up in a
        // burst.
        nextStepDue_ = std::max(now, nextStepDue_) + std::chrono::milliseconds(stepMs);
    }
    // This is the only place where the clock moves, so every earlier return from Peek leaves the
    // time as it was.
    clock_.Advance(static_cast<std::uint32_t>(stepMs));
    return false;
}

void ScriptedRun::Wait() {
    // Blocks on the real window queue; the scripted clock stands still meanwhile.
    platform::window::WaitWindowMessage();
}

void EnterScriptedRun(ProgramSetup& setup, const char* path) {
    std::string error;
    setup.messages = ScriptedRun::FromFile(path, error);
    if (!setup.messages) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
}
