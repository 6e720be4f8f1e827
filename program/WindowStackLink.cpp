/*
 * Makes, lends and deletes the input devices, the window stack, the input routing and the cursor.
 * CreateInput has to run before CreateWindowStack, because the routing is built on the input
 * object; StartUp and ShutDown do nothing unless the stack exists. Deletion takes the cursor
 * first, then the input with its routing, then the stack.
 */
#include "program/WindowStackLink.h"

#include "screens/StaticScreens.h"

namespace {

// Makes the object, or leaves the one there, and installs it in its holder.
template <class Object, class Holder, class... Arguments>
void Make(std::unique_ptr<Object>& object, Holder& holder, Arguments&&... arguments) {
    // A second call neither replaces the object nor installs it again; its arguments are then
    // ignored.
    if (!object) {
        object = std::make_unique<Object>(std::forward<Arguments>(arguments)...);
        holder.Install(*object);
    }
}

template <class Object, class Holder>
void Delete(std::unique_ptr<Object>& object, Holder& holder) {
    if (object) {
        // The holder lets go while the object still exists, so that nobody can reach a deleted one
        // through it.
        holder.Remove(*object);
        object.reset();
    }
}

} // namespace

// Whatever an earlier shut-down has already deleted is skipped, so this works after a full, a
// partial or no shut-down.
WindowStackLink::~WindowStackLink() {
    DeleteCursor();
    DeleteInput();
    DeleteWindowStack();
}

void WindowStackLink::SetAutoHost(const std::string& name, const std::string& address) {
    screens::mpHostScreen.SetAutoHost(name, address);
}

void WindowStackLink::SetAutoJoin(const std::string& name, const std::string& address) {
    screens::mpJoinScreen.SetAutoJoin(name, address);
}

void WindowStackLink::CreateInput() {
    Make(devices_, shell::directInputClass);
    // The mouse state is part of the devices object, so it is lent separately and must be
    // withdrawn before that object goes.
    shell::mouseState.Install(devices_->mouse);
    devices_->Initialize();
    Make(input_, shell::inputClass);
    input_->Initialize();
}

void WindowStackLink::CreateWindowStack() {
    Make(stack_, shell::interfaceController);
    // The routing keeps no ownership of the input: it gets a plain pointer, which is null if
    // CreateInput has not run.
    Make(routing_, shell::inputController, input_.get());
    shell::unitSelection.Install(*routing_);
    Make(cursor_, shell::mouseCursor);
}

void WindowStackLink::StartUp() {
    if (stack_) {
        stack_->StartUp(&firstScreen_);
    }
}

void WindowStackLink::ShutDown() {
    if (stack_) {
        stack_->ShutDown();
    }
}

void WindowStackLink::DeleteCursor() {
    Delete(cursor_, shell::mouseCursor);
}

void WindowStackLink::DeleteInput() {
    if (devices_) {
        shell::mouseState.Remove(devices_->mouse);
    }
    Delete(devices_, shell::directInputClass);
    if (routing_) {
        shell::unitSelection.Remove(*routing_);
    }
    // The routing goes before the input object whose pointer it was given.
    Delete(routing_, shell::inputController);
    Delete(input_, shell::inputClass);
}

void WindowStackLink::DeleteWindowStack() {
    Delete(stack_, shell::interfaceController);
}

bool WindowStackLink::ChatTyping() const {
    // Focus counts only while the panel is shown; a hidden panel never reports typing.
    return screens::chatPanel.visible && screens::chatPanel.HasKeyboardFocus();
}

bool WindowStackLink::BattleOrMapScreenLoaded() const {
    return screens::inGameScreen.loaded || screens::mapScreen.loaded;
}

bool WindowStackLink::WorldHidden() const {
    return stack_ && stack_->HidesWorld();
}

void WindowStackLink::OpenOrdersMenu() {
    // The keys that open it stay down for several steps: an open menu is not stacked again.
    if (stack_ && !screens::ordersMenu.visible) {
        stack_->Open(&screens::ordersMenu, 0);
    }
}
