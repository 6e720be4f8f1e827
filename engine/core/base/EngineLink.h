#pragma once

namespace engine {

// A link of the circular doubly-linked lists the engine keeps its records in. A list is a sentinel link;
// it is empty when the sentinel points at itself. Records put their link first, so that a link is also
// the address of its record.
struct EngineLink {
    EngineLink* next;
    EngineLink* previous;
};

inline void LinkInitList(EngineLink& sentinel) {
    sentinel.next = &sentinel;
    sentinel.previous = &sentinel;
}

inline bool LinkListIsEmpty(const EngineLink& sentinel) {
    return sentinel.next == &sentinel;
}

inline void LinkInsertAfter(EngineLink& where, EngineLink& link) {
    link.next = where.next;
    link.previous = &where;
    where.next->previous = &link;
    where.next = &link;
}

inline void LinkRemove(EngineLink& link) {
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link.next = nullptr;
    link.previous = nullptr;
}

} // namespace engine
