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
    EXPECT_FALSE(holder.Install(second)) << "another owner's object stays";
    EXPECT_EQ(holder.Get(), &first);
    EXPECT_FALSE(holder.Remove(second));
    EXPECT_EQ(holder.Get(), &first);
    EXPECT_TRUE(holder.Remove(first));
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_TRUE(holder.Install(second));
    EXPECT_TRUE(holder.Remove(second));
}

TEST(InstalledTest, AScopedInstallRemovesOnlyWhatItInstalled) {
    Installed<Lent> holder;
    Lent owners;
    Lent tests;
    {
        const ScopedInstall installed(holder, tests);
        EXPECT_TRUE(installed.IsInstalled());
        EXPECT_EQ(holder.Get(), &tests);
    }
    EXPECT_EQ(holder.Get(), nullptr);

    ASSERT_TRUE(holder.Install(owners));
    {
        const ScopedInstall refused(holder, tests);
        EXPECT_FALSE(refused.IsInstalled());
    }
    EXPECT_EQ(holder.Get(), &owners) << "the refused install took nothing away at its end";
    holder.Remove(owners);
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
