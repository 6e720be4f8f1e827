#include "battle/CarryOver.h"
#include "battle/records/BattleLog.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "util/ObjectStream.h"

#include <string>
#include <vector>

namespace battle {
namespace {

template <class T>
T* as(QN_Util::Object* object) {
    return object != nullptr && object->GetClassInfo() == &T::classInfo ? static_cast<T*>(object) : nullptr;
}

std::string class_of(const QN_Util::Object* object) {
    return object != nullptr ? object->GetClassInfo()->name : "none";
}

void skipped(const char* expected, const QN_Util::Object* object) {
    BattleLog(std::string("Expected class ") + expected + ", found class " + class_of(object));
}

// Walks the carried groups after the stream's first battle-state record and answers the objects it kept, in order.
std::vector<QN_Util::Object*> carried_objects(const QN_Util::ObjectStream& stream) {
    int next = 0;
    const scenario* header = nullptr;
    while (header == nullptr && next < stream.GetObjectCount()) {
        header = as<scenario>(stream.GetObject(next++));
    }
    std::vector<QN_Util::Object*> kept;
    if (header == nullptr) {
        return kept;
    }
    for (std::int32_t groups = 0; groups < header->group_count && next < stream.GetObjectCount();) {
        QN_Util::Object* object = stream.GetObject(next++);
        full_group* group = as<full_group>(object);
        if (group == nullptr) {
            skipped("full_group", object);
            continue;
        }
        kept.push_back(group);
        ++groups;
        for (std::int32_t men = 0; men < group->initial_strength && next < stream.GetObjectCount();) {
            object = stream.GetObject(next);
            // A group written short ends where the next group begins, so that the next group is not lost with it.
            if (as<full_group>(object) != nullptr) {
                BattleLog("scenario: carried group " + std::to_string(group->group_index) + " has " +
                          std::to_string(men) + " of its " + std::to_string(group->initial_strength) + " men");
                break;
            }
            ++next;
            if (as<soldier>(object) != nullptr) {
                kept.push_back(object);
                ++men;
            } else {
                skipped("soldier", object);
            }
        }
    }
    return kept;
}

} // namespace

bool scenario::add_live_objects_to_stream(QN_Util::ObjectStream& stream) {
    // The record in front of the groups gives their number; the stream writes it later, so it is a record of its
    // own rather than this battle state with its count changed for a moment.
    auto* header = new scenario();
    header->group_count = 0;
    for (const full_group* group = carry_over_groups; group != nullptr; group = group->next_in_battle) {
        header->group_count += group->group_state == full_group::kInAction ? 1 : 0;
    }
    stream.AddObject(header);
    bool sound = true;
    for (full_group* group = carry_over_groups; group != nullptr; group = group->next_in_battle) {
        if (group->group_state != full_group::kInAction) {
            continue;
        }
        stream.AddObject(group);
        std::int32_t written = 0;
        for (soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
            if (member->is_vehicle()) {
                continue;
            }
            stream.AddObject(member);
            ++written;
            sound = sound && !lost_to_carry_over(*member);
        }
        sound = sound && written == group->initial_strength;
    }
    return sound;
}

full_group* read_carried_groups(QN_Util::ObjectStream& stream) {
    full_group* head = nullptr;
    full_group** tail = &head;
    soldier** men = nullptr;
    for (QN_Util::Object* object : carried_objects(stream)) {
        // The list takes the stream's reference: once out of the stream, the list alone holds the object.
        object->AddRef();
        stream.RemoveObject(object);
        if (soldier* member = as<soldier>(object)) {
            member->next_in_group = nullptr;
            *men = member;
            men = &member->next_in_group;
            continue;
        }
        auto* group = static_cast<full_group*>(object);
        group->next_in_battle = nullptr;
        group->first_soldier = nullptr;
        men = &group->first_soldier;
        *tail = group;
        tail = &group->next_in_battle;
    }
    return head;
}

full_group* read_carry_over_file(const QN_Util::String& path) {
    QN_Util::ObjectStream stream;
    if (!stream.LoadFile(path)) {
        BattleLog("scenario: the carry-over file \"" + std::string(path.ToChars()) +
                  "\" cannot be read whole; what was read before the fault is kept");
    }
    return read_carried_groups(stream);
}

} // namespace battle
