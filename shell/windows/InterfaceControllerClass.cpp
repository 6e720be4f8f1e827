/*
 * Keeps the open windows in order and walks them to draw, update and feed them input. Open and
 * CloseNode are where the stack changes, and both raise changes_, which the passes compare around
 * each call into a window. The busy flag is up during StartUp, ShutDown and Update, and tells a
 * window that it may leave the stack at once.
 */
#include "shell/windows/InterfaceControllerClass.h"

#include "shell/input/KeyboardState.h"

#include <algorithm>
#include <vector>

namespace shell {

namespace {
// Either flag stops input, but only the exclusive one stops updates.
constexpr std::uint32_t kBlocksInput = WindowFlagExclusive | WindowFlagModalInput;

bool IsTopMost(const WindowStackNode* node) {
    return (node->window->flags & WindowFlagTopMost) != 0;
}

// Sets the flag for the life of a scope and clears it after, as the stack's passes do.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    // This writes false rather than the earlier value, so a nested scope would end the outer one's
    // busy state early.
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};
} // namespace

// Resident windows are closed here but not unloaded; ShutDown does that.
InterfaceControllerClass::~InterfaceControllerClass() {
    while (!IsWindowStackEmpty()) {
        CloseTop();
    }
}

void InterfaceControllerClass::Open(GameWindowClass* window, std::int32_t value) {
    if (window == nullptr) {
        return;
    }
    auto* node = new WindowStackNode(window);
    if (IsWindowStackEmpty() || (window->flags & WindowFlagTopMost) != 0 || !IsTopMost(WindowStackTop)) {
        node->PushTop();
    } else {
        // An ordinary window goes right under the top-most ones: opening B on T1, T2, A gives T1,
        // T2, B, A. The top pointer needs no change, as a node stays above.
        WindowStackNode* lowestTopMost = WindowStackTop;
        while (lowestTopMost->below != nullptr && IsTopMost(lowestTopMost->below)) {
            lowestTopMost = lowestTopMost->below;
        }
        node->LinkBelow(lowestTopMost);
    }
    ++changes_;
    if (window->keepResident && std::find(residents_.begin(), residents_.end(), window) == residents_.end()) {
        residents_.push_back(window);
    }
    // The value is set before Load and OnOpen so that both can read it.
    window->openValue = value;
    if (!window->loaded) {
        window->Load();
    }
    window->OnOpen();
    window->Show();
}

void InterfaceControllerClass::CloseNode(WindowStackNode* node) {
    // The node leaves the stack before the window is told, so that whatever the window does while it hides and
    // unloads meets a stack without it.
    GameWindowClass* window = node->window;
    node->Detach();
    delete node;
    ++changes_;
    window->Hide();
    if (!window->keepResident) {
        window->Unload();
    }
    // Cleared last, so Hide and Unload can still read the value.
    window->openValue = 0;
}

bool InterfaceControllerClass::Close(GameWindowClass* window) {
    for (WindowStackNode* node = WindowStackTop; node != nullptr; node = node->below) {
        if (node->window == window) {
            CloseNode(node);
            // The node is freed by now, so the loop must not go on to read its link.
            return true;
        }
    }
    return false;
}

void InterfaceControllerClass::CloseTop() {
    if (!IsWindowStackEmpty()) {
        CloseNode(WindowStackTop);
    }
}

void InterfaceControllerClass::CloseAll() {
    // The top is read afresh each time, so a window opened while another closes is closed too.
    while (!IsWindowStackEmpty()) {
        CloseTop();
    }
}

void InterfaceControllerClass::StartUp(GameWindowClass* firstScreen) {
    BusyScope scope(busy);
    // The picture comes first so that the first screen can already fade.
    LoadFadeBitmap();
    Open(firstScreen, 0);
}

void InterfaceControllerClass::ShutDown() {
    BusyScope scope(busy);
    CloseAll();
    for (GameWindowClass* window : residents_) {
        // A resident window that is already unloaded is not unloaded again.
        if (window->loaded) {
            window->Unload();
        }
    }
    residents_.clear();
    ReleaseFadeBitmap();
}

bool InterfaceControllerClass::HidesWorld() const {
    for (const WindowStackNode* node = WindowStackTop; node != nullptr; node = node->below) {
        if (node->window->CoversScreen()) {
            return true;
        }
    }
    return false;
}

void InterfaceControllerClass::Render() {
    const std::uint64_t before = changes_;
    // The node above is saved before drawing but followed only if the stack is unchanged, since it
    // may have been freed.
    for (WindowStackNode* node = GetBottomWindowNode(); node != nullptr && changes_ == before;) {
        WindowStackNode* above = node->above;
        node->window->Render();
        node = above;
    }
}

void InterfaceControllerClass::Update(float step) {
    BusyScope scope(busy);
    std::vector<GameWindowClass*> updated;
    bool restarted = false;
    WindowStackNode* node = WindowStackTop;
    while (node != nullptr) {
        GameWindowClass* window = node->window;
        const std::uint32_t flags = window->flags;
        // Windows are skipped only after a restart, so in an undisturbed pass a window with two
        // entries is updated twice. A skipped exclusive window still shields those below.
        if (restarted && std::find(updated.begin(), updated.end(), window) != updated.end()) {
            if ((flags & WindowFlagExclusive) != 0) {
                break;
            }
            node = node->below;
            continue;
        }
        WindowStackNode* below = node->below;
        const std::uint64_t before = changes_;
        updated.push_back(window);
        window->Update(step);
        // The flags were read before the call, so an exclusive window that closes itself still
        // ends the pass, and those below wait for the next step.
        if ((flags & WindowFlagExclusive) != 0) {
            break;
        }
        if (changes_ != before) {
            // If B closes itself in the stack A, B, C, the pass returns to A, skips it and updates
            // C.
            restarted = true;
            node = WindowStackTop;
        } else {
            node = below;
        }
    }
}

bool InterfaceControllerClass::HandleInput(float step) {
    bool consumed = false;
    std::uint64_t before = changes_;
    for (WindowStackNode* node = WindowStackTop; node != nullptr;) {
        WindowStackNode* below = node->below;
        const bool passesOn = (node->window->flags & kBlocksInput) == 0;
        // Only the window's own answer counts as consumed: a modal window that returns false stops
        // the pass, yet the caller still sees the mouse as free.
        consumed = node->window->HandleMouse(step);
        if (consumed || !passesOn || changes_ != before) {
            break;
        }
        node = below;
    }
    // The count is taken again so that a change made by the mouse pass does not cut the key pass
    // short.
    before = changes_;
    for (WindowStackNode* node = WindowStackTop; node != nullptr;) {
        WindowStackNode* below = node->below;
        const bool passesOn = (node->window->flags & kBlocksInput) == 0;
        if (node->window->HandleKey(step) || !passesOn || changes_ != before) {
            break;
        }
        node = below;
    }
    // Cleared after the whole pass, so a key event is offered in one step only.
    KeyEventPending = false;
    return consumed;
}

} // namespace shell
