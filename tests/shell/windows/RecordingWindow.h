#pragma once

#include "shell/windows/GameWindowClass.h"

#include <functional>
#include <string>
#include <vector>

namespace shell::test {

// A window that writes each call the stack makes into a shared journal ("A.Update") and can run an action inside its
// update or its mouse handling, as a screen switching there does.
class RecordingWindow : public GameWindowClass {
public:
    RecordingWindow(std::string name, std::uint32_t windowFlags, std::vector<std::string>& journal,
                    bool resident = false)
        : GameWindowClass(resident), name_(std::move(name)), journal_(journal) {
        flags = windowFlags;
    }

    bool HandleMouse(float step) override {
        Note("Mouse");
        GameWindowClass::HandleMouse(step);
        if (onMouse) {
            onMouse();
        }
        return consumesMouse;
    }
    bool HandleKey(float step) override {
        Note("Key");
        return GameWindowClass::HandleKey(step);
    }
    void Update(float step) override {
        Note("Update");
        GameWindowClass::Update(step);
        if (onUpdate) {
            onUpdate();
        }
    }
    void Render() override { Note("Render"); }
    void Load() override {
        Note("Load");
        GameWindowClass::Load();
        loaded = true;
    }
    void Unload() override {
        Note("Unload");
        GameWindowClass::Unload();
    }

    std::function<void()> onUpdate;
    std::function<void()> onMouse;
    bool consumesMouse = false;

private:
    void Note(const char* call) { journal_.push_back(name_ + "." + call); }

    std::string name_;
    std::vector<std::string>& journal_;
};

} // namespace shell::test
