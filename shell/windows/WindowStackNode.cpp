/*
 * Splices nodes in and out of the window list; only PushTop and Unlink move the top pointer, so
 * the other links suit places where the top stays the same.
 */
#include "shell/windows/WindowStackNode.h"

namespace shell {

void WindowStackNode::LinkAbove(WindowStackNode* node) {
    below = node;
    // The old neighbour must be read before node->above is overwritten below.
    above = node->above;
    if (above != nullptr) {
        above->below = this;
    }
    node->above = this;
}

void WindowStackNode::LinkBelow(WindowStackNode* node) {
    above = node;
    below = node->below;
    if (below != nullptr) {
        below->above = this;
    }
    node->below = this;
}

void WindowStackNode::PushTop() {
    if (WindowStackTop != nullptr) {
        LinkAbove(WindowStackTop);
    }
    WindowStackTop = this;
}

void WindowStackNode::Unlink() {
    // The top moves down while the below link is still set.
    if (WindowStackTop == this) {
        WindowStackTop = below;
    }
    if (above != nullptr) {
        above->below = below;
    }
    if (below != nullptr) {
        below->above = above;
    }
    above = nullptr;
    below = nullptr;
}

WindowStackNode* GetBottomWindowNode() {
    WindowStackNode* node = WindowStackTop;
    while (node != nullptr && node->below != nullptr) {
        node = node->below;
    }
    return node;
}

} // namespace shell
