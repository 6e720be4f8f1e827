#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace shell {

// The common half of `Updateable` and `Renderable`: one doubly linked list per kind, sorted by priority, in which equal
// priorities keep their order of insertion. A class may derive from both kinds, each with its own links.
//
// A walk over the list may see its members go or come while it calls them (effects and clump wrappers are made and
// destroyed during updates): every walk in progress keeps its cursor in a chain the list knows, and an object that
// leaves moves any cursor that points at it on to its successor, so no walk ever steps onto a freed object.
template <class Kind>
class PriorityList {
public:
    static constexpr std::size_t kNameSize = 30;

    PriorityList(std::int32_t priority, std::string_view name) : priority_(priority) {
        const std::size_t kept = name.size() < kNameSize - 1 ? name.size() : kNameSize - 1;
        std::memcpy(name_.data(), name.data(), kept);
        name_[kept] = '\0';
        ++liveCount;
        Insert();
    }
    ~PriorityList() {
        --liveCount;
        priority_ = 0;
        enabled = 0;
        Unlink();
    }
    PriorityList(const PriorityList&) = delete;
    PriorityList& operator=(const PriorityList&) = delete;

    // Inserts behind every object of lower or equal priority.
    void Insert() {
        if (head == nullptr) {
            head = this;
            next_ = prev_ = nullptr;
            return;
        }
        if (head->priority_ > priority_) {
            next_ = head;
            prev_ = nullptr;
            head->prev_ = this;
            head = this;
            return;
        }
        PriorityList* at = head;
        while (at->next_ != nullptr && at->next_->priority_ <= priority_) {
            at = at->next_;
        }
        next_ = at->next_;
        prev_ = at;
        if (next_ != nullptr) {
            next_->prev_ = this;
        }
        at->next_ = this;
    }

    // Joins the neighbours; the links become null. Safe on an object that is in no list.
    void Unlink() {
        for (Cursor* cursor = walks; cursor != nullptr; cursor = cursor->outer) {
            if (cursor->next == this) {
                cursor->next = next_;
            }
        }
        if (prev_ != nullptr) {
            prev_->next_ = next_;
        } else if (head == this) {
            head = next_;
        }
        if (next_ != nullptr) {
            next_->prev_ = prev_;
        }
        next_ = prev_ = nullptr;
    }

    std::int32_t GetPriority() const { return priority_; }
    // Moves the object behind the objects of its new priority.
    void SetPriority(std::int32_t priority) {
        Unlink();
        priority_ = priority;
        Insert();
    }
    void SetEnabled(std::uint8_t value) { enabled = value; }
    const char* GetName() const { return name_.data(); }
    Kind* Next() const { return AsKind(next_); }
    Kind* Prev() const { return AsKind(prev_); }

    static Kind* Head() { return AsKind(head); }
    static std::int32_t LiveCount() { return liveCount; }

    // Calls `visit` on every object in list order; objects may leave or join the list meanwhile.
    template <class Visit>
    static void Walk(Visit&& visit) {
        Cursor cursor{head, walks};
        walks = &cursor;
        while (cursor.next != nullptr) {
            PriorityList* current = cursor.next;
            cursor.next = current->next_;
            visit(static_cast<Kind&>(*current));
        }
        walks = cursor.outer;
    }

    std::uint8_t enabled = 1;

private:
    struct Cursor {
        PriorityList* next;
        Cursor* outer;
    };

    // The links are kept as the base, so that unlinking from the base's destructor names no object of a kind that
    // is already gone.
    static Kind* AsKind(PriorityList* entry) { return entry != nullptr ? static_cast<Kind*>(entry) : nullptr; }

    PriorityList* next_ = nullptr;
    PriorityList* prev_ = nullptr;
    std::int32_t priority_;
    std::array<char, kNameSize> name_{};

    static inline PriorityList* head = nullptr;
    static inline std::int32_t liveCount = 0;
    static inline Cursor* walks = nullptr;
};

} // namespace shell
