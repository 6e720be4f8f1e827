#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"

#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace QN_Util {
namespace {

// Every class registered anywhere in the program: its objects must read back exactly what they wrote, and
// must announce exactly as many bytes as they write, since streams size their buffers from that.
TEST(RegisteredClassesTest, EveryClassStreamsItsOwnSizeAndReadsBack) {
    const std::vector<String> names = ClassRegistry::GetClassNames();
    EXPECT_FALSE(names.empty());
    for (const String& name : names) {
        SCOPED_TRACE(name.ToChars());
        QN_Util::Object* made = ClassRegistry::Find(name)();
        if (made == nullptr) {
            continue;
        }
        made->SetName("Sample \x80 name");
        ObjectStream written;
        written.AddObject(made);
        EXPECT_EQ(String(made->GetClassInfo()->name), name);

        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(written.Serialize(bytes));
        EXPECT_EQ(static_cast<int>(bytes.size()), made->GetSerializedSize());

        ObjectStream read;
        ASSERT_TRUE(read.Parse(bytes));
        ASSERT_EQ(read.GetObjectCount(), 1);
        EXPECT_EQ(read.GetObject(0)->GetClassInfo(), made->GetClassInfo());
        EXPECT_EQ(read.GetObject(0)->GetName(), made->GetName());
        std::vector<std::uint8_t> again;
        read.Serialize(again);
        EXPECT_EQ(again, bytes);
    }
}

TEST(RegisteredClassesTest, TheRootTheGameDataTheBattleAndTheNetworkClassesAreRegistered) {
    const std::vector<String> names = ClassRegistry::GetClassNames();
    for (const char* name : {"Object", "AIOptionsC", "_ScenarioOptionsStreamer", "World", "Scenario", "Battle",
                             "scenario", "SelectList", "full_group", "soldier", "HostFrame", "ClientFrame", "Ping",
                             "SeedRandom", "OrderMove", "OrderSupport", "EventStartGame", "EventScenarioBack"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), String(name)), names.end()) << name;
    }
}

// A group list has a class record but no registration: it is only ever read nested inside the object that holds it.
TEST(RegisteredClassesTest, AGroupListIsNotRegistered) {
    const std::vector<String> names = ClassRegistry::GetClassNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), String("GroupList")), names.end());
}

} // namespace
} // namespace QN_Util
