/*
 * Checks reference counting, runtime class records, the class registry and the RefPtr holder. Heap
 * objects report their own destruction through a bool owned by the test, so deletion is observed
 * without touching freed memory. Raw AddRef and Release calls are tested first, and the RefPtr
 * tests then check the same counts through construction, copy, move and assignment. Registry tests
 * go through static functions, so what they register is shared state and not tied to a fixture.
 */
#include "util/Object.h"
#include "util/ClassRegistry.h"
#include "util/RefPtr.h"

#include "tests/util/SampleObjects.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QN_Util {
namespace {

// Tells a test when it is deleted.
class Probe : public QN_Util::Object {
public:
    // The base pointer links this record to its parent. Records are passed and compared by
    // address, so the name plays no part in the kind test.
    static constexpr ClassInfo classInfo{&QN_Util::Object::classInfo, "Probe"};

    explicit Probe(bool* deleted = nullptr) : deleted_(deleted) {}
    ~Probe() override {
        if (deleted_ != nullptr) {
            *deleted_ = true;
        }
    }
    const ClassInfo* GetClassInfo() const override { return &classInfo; }

private:
    // May be null, in which case deletion goes unreported. Otherwise the destructor writes through
    // it, so the bool must outlive the object.
    bool* deleted_;
};

// A sibling of Probe with the same base, used as the kind that must not match. Its record name
// differs from the C++ name, and the size test depends on that.
class RandomLike : public QN_Util::Object {
public:
    static constexpr ClassInfo classInfo{&QN_Util::Object::classInfo, "Random"};
    const ClassInfo* GetClassInfo() const override { return &classInfo; }
};

// A new object starts at 0 references, so a Release without an AddRef goes to -1 and leaves it
// alive. Two AddRef calls then bring it from -1 to 1, and the next Release reaches 0 and deletes
// it.
TEST(ObjectTest, ReleasingTheLastReferenceDeletes) {
    bool deleted = false;
    auto* never = new Probe(&deleted);
    EXPECT_EQ(never->Release(), -1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(never->GetRefCount(), -1);
    // Only a release from 1 deletes.
    never->AddRef();
    never->AddRef();
    EXPECT_EQ(never->GetRefCount(), 1);
    EXPECT_EQ(never->Release(), 0);
    EXPECT_TRUE(deleted);

    // The flag is still true from the first object and must be cleared before it can report on the
    // second.
    deleted = false;
    auto* shared = new Probe(&deleted);
    shared->AddRef();
    shared->AddRef();
    EXPECT_EQ(shared->Release(), 1);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(shared->Release(), 0);
    EXPECT_TRUE(deleted);
}

// IsKindOf accepts the object's own record and its ancestor's, but not a sibling's. The chain ends
// at the root, whose base is null.
TEST(ObjectTest, KindTestFollowsTheBaseRecords) {
    const Probe probe;
    EXPECT_TRUE(probe.IsKindOf(&QN_Util::Object::classInfo));
    EXPECT_TRUE(probe.IsKindOf(&Probe::classInfo));
    EXPECT_FALSE(probe.IsKindOf(&RandomLike::classInfo));
    EXPECT_EQ(probe.GetClassInfo(), &Probe::classInfo);
    EXPECT_EQ(Probe::classInfo.base, &QN_Util::Object::classInfo);
    EXPECT_EQ(QN_Util::Object::classInfo.base, nullptr);
}

// The whole name must match, including case: a shorter prefix and a longer name both give null.
TEST(ObjectTest, FindNamedIsExact) {
    Probe probe;
    probe.SetName("Tank");
    EXPECT_EQ(probe.FindNamed("Tank"), &probe);
    EXPECT_EQ(probe.FindNamed("tank"), nullptr);
    EXPECT_EQ(probe.FindNamed("Tan"), nullptr);
    EXPECT_EQ(probe.FindNamed("Tanks"), nullptr);
}

TEST(ObjectTest, SizesOfTheRootPart) {
    RandomLike random;
    random.SetName("Tank");
    // 18 fits two strings with 4-byte lengths: 4 + 6 for the class name Random and 4 + 4 for Tank.
    EXPECT_EQ(random.GetSerializedSize(), 18);
    EXPECT_EQ(random.GetMemorySize(), 40);
    EXPECT_EQ(random.GetChecksum(), 0);
}

// The count belongs to the holders of one particular object. The original stands at 1 here, and a
// copy that took over that 1 would have a reference nobody releases.
TEST(ObjectTest, ACopyHasTheNameButNoReferences) {
    Probe original;
    original.SetName("Tank");
    original.AddRef();
    const Probe copy = original;
    EXPECT_EQ(copy.GetName(), "Tank");
    EXPECT_EQ(copy.GetRefCount(), 0);
}

QN_Util::Object* CreateFirst() {
    return new testsupport::SampleUnit();
}

QN_Util::Object* CreateSecond() {
    return new testsupport::SampleGroup();
}

// The two creators differ in address, which is how the test tells which registration was kept.
// Lookup is case-sensitive, and an unknown name gives null.
TEST(ClassRegistryTest, TheFirstRegistrationOfANameStays) {
    ClassRegistry::Register("RegistryTestClass", CreateFirst);
    ClassRegistry::Register("RegistryTestClass", CreateSecond);
    EXPECT_EQ(ClassRegistry::Find("RegistryTestClass"), &CreateFirst);
    EXPECT_EQ(ClassRegistry::Find("registrytestclass"), nullptr);
    EXPECT_EQ(ClassRegistry::Find("Unknown"), nullptr);
}

// Callers must check two things: Find can return null for an unknown name, and a creator that was
// found can itself return null, as the root's does.
TEST(ClassRegistryTest, TheRootIsRegisteredButMakesNothing) {
    const ClassRegistry::Creator create = ClassRegistry::Find("Object");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(), nullptr);
    const auto names = ClassRegistry::GetClassNames();
    EXPECT_NE(std::find(names.begin(), names.end(), String("Object")), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// The first object goes 1, 2, 1 as it is held, copied and replaced in the copy. Moving hands over
// the second object's single reference, so its count stays 1 and the source is left empty.
TEST(RefPtrTest, HoldsOneReferenceWhileHoldingTheObject) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new Probe(&firstDeleted);
    auto* second = new Probe(&secondDeleted);
    {
        RefPtr<Probe> held(first);
        EXPECT_EQ(first->GetRefCount(), 1);
        RefPtr<Probe> copy = held;
        EXPECT_EQ(first->GetRefCount(), 2);
        copy = second;
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(second->GetRefCount(), 1);
        RefPtr<Probe> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved.Get(), second);
        EXPECT_EQ(second->GetRefCount(), 1);
        moved.Reset();
        EXPECT_TRUE(secondDeleted);
        EXPECT_FALSE(firstDeleted);
    }
    // Leaving the block destroyed the last holder of the first object, taking its count from 1 to
    // 0.
    EXPECT_TRUE(firstDeleted);
}

// The count is 1, so releasing before taking would reach 0 and delete the object being assigned.
// Both the raw pointer and the RefPtr form of assignment are covered.
TEST(RefPtrTest, AssigningTheHeldObjectAgainChangesNothing) {
    bool deleted = false;
    auto* probe = new Probe(&deleted);
    RefPtr<Probe> held(probe);
    held = probe;
    EXPECT_EQ(probe->GetRefCount(), 1);
    RefPtr<Probe>& alias = held;
    held = alias;
    EXPECT_EQ(probe->GetRefCount(), 1);
    EXPECT_FALSE(deleted);
    held = nullptr;
    EXPECT_TRUE(deleted);
}

// The old object may be the only thing keeping the new one alive.
TEST(RefPtrTest, TheNewObjectIsTakenBeforeTheOldOneGoes) {
    auto* group = new testsupport::SampleGroup();
    auto* member = new testsupport::SampleUnit();
    // The group's list now holds the member's only reference. The assignment below raises it to 2,
    // and deleting the group drops it back to 1.
    group->members.emplace_back(member);
    RefPtr<QN_Util::Object> held(group);
    held = member;
    EXPECT_EQ(held.Get(), member);
    EXPECT_EQ(member->GetRefCount(), 1);
}

} // namespace
} // namespace QN_Util
