#include "util/Installed.h"

#include "tests/util/SampleObjects.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

namespace QN_Util {
namespace {

struct Lent {
    int value = 0;
};

TEST(InstalledTest, OneOwnerAtATimeAndOnlyItTakesItsObjectBack) {
    Installed<Lent> holder;
    Lent first;
    Lent second;
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_FALSE(holder.Remove(first)) << "nothing installed";
    ASSERT_TRUE(holder.Install(first));
    EXPECT_EQ(holder.Get(), &first);
    EXPECT_FALSE(holder.Remove(second));
    EXPECT_EQ(holder.Get(), &first);
    EXPECT_TRUE(holder.Remove(first));
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_TRUE(holder.Install(second));
    EXPECT_TRUE(holder.Remove(second));
}

TEST(InstalledTest, AScopedInstallLastsItsScope) {
    Installed<Lent> holder;
    Lent tests;
    {
        const ScopedInstall installed(holder, tests);
        EXPECT_EQ(holder.Get(), &tests);
    }
    EXPECT_EQ(holder.Get(), nullptr);
}

// A second owner is a mistake in the program: a test build stops at it and names the holder, while the game (built
// without assertions) keeps the first owner's object, which a refused scoped install does not take away at its end.
TEST(InstalledTest, InstallingIntoATakenHolderStopsATestBuild) {
    Installed<Lent> holder;
    Lent owners;
    Lent tests;
    ASSERT_TRUE(holder.Install(owners));
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(holder.Install(tests)), "Installed<.*Lent>.*another object is installed");
    EXPECT_EQ(holder.Get(), &owners);
    EXPECT_DEBUG_DEATH({ const ScopedInstall refused(holder, tests); }, "another object is installed");
    EXPECT_EQ(holder.Get(), &owners);
    EXPECT_TRUE(holder.Remove(owners));
}

TEST(InstalledTest, ACountedObjectIsHeldWhileInstalled) {
    const RefPtr<testsupport::SampleUnit> options(new testsupport::SampleUnit);
    Installed<testsupport::SampleUnit, RefPtr<testsupport::SampleUnit>> holder;
    ASSERT_TRUE(holder.Install(*options));
    EXPECT_EQ(options->GetRefCount(), 2);
    EXPECT_TRUE(holder.Remove(*options));
    EXPECT_EQ(options->GetRefCount(), 1);
}

} // namespace
} // namespace QN_Util
