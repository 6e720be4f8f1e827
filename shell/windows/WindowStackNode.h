#pragma once

namespace shell {

class GameWindowClass;

// One open window on the stack: an intrusive, doubly linked list from the top down.
struct WindowStackNode {
    explicit WindowStackNode(GameWindowClass* window) : window(window) {}

    // Directly above `node` (between it and the node that was above it).
    void LinkAbove(WindowStackNode* node);
    // Directly below `node`.
    void LinkBelow(WindowStackNode* node);
    // Above the current top, as the new top.
    void PushTop();
    // Joins the neighbours; the node below becomes the top when this one was.
    void Unlink();
    void Detach() {
        window = nullptr;
        Unlink();
    }

    GameWindowClass* window;
    WindowStackNode* above = nullptr;
    WindowStackNode* below = nullptr;
};

// The top node, null while no window is open.
inline WindowStackNode* WindowStackTop = nullptr;

inline WindowStackNode* GetTopWindowNode() {
    return WindowStackTop;
}
WindowStackNode* GetBottomWindowNode();
inline bool IsWindowStackEmpty() {
    return WindowStackTop == nullptr;
}

} // namespace shell
