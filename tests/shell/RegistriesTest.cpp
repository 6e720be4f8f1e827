/*
 * Checks the two global lists that order updating and drawing. Recorder joins both on construction
 * and writes its name to a shared list when called, so a walk shows up as a sequence of names. Its
 * optional onCall lets a test destroy, add or unlink objects in the middle of a walk, which the
 * lists must survive.
 */
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

std::vector<std::string> calls;

class Recorder : public Updateable, public Renderable {
public:
    // Both bases take the name before it is moved into name_, because bases are initialised ahead
    // of members.
    Recorder(std::int32_t updatePriority, std::int32_t renderPriority, std::string name)
        : Updateable(updatePriority, name), Renderable(renderPriority, name), name_(std::move(name)) {}
    void Update(float) override {
        // The name is logged before Call, since the object may no longer exist when that returns.
        calls.push_back(name_);
        Call();
    }
    void Render() override {
        calls.push_back(name_);
        Call();
    }
    std::int32_t GetRenderKind() override { return 0; }

    std::function<void()> onCall;

private:
    // Through a copy: the call may destroy this object and its function with it.
    void Call() {
        if (std::function<void()> call = onCall) {
            call();
        }
    }

public:
private:
    std::string name_;
};

class RegistriesTest : public testing::Test {
protected:
    RegistriesTest() { calls.clear(); }
    // Empties the list, walks once and returns a copy, so results of successive walks do not mix.
    // Pass 1 is the normal pass and 0 the early one.
    static std::vector<std::string> Updated(std::int32_t pass = 1) {
        calls.clear();
        Updateable::UpdateAll(0.035f, pass);
        return calls;
    }
};

TEST_F(RegistriesTest, EqualPrioritiesKeepConstructionOrderAndSetPriorityGoesBehindThem) {
    Recorder a(5, 5, "A"), b(5, 5, "B"), c(5, 5, "C");
    Recorder early(-6000, 0, "input"), late(10000, 0, "late");
    EXPECT_EQ(Updated(), (std::vector<std::string>{"input", "A", "B", "C", "late"}));
    // The priority does not change, yet A is linked in anew behind B and C, its equals.
    a.Updateable::SetPriority(5);
    EXPECT_EQ(Updated(), (std::vector<std::string>{"input", "B", "C", "A", "late"}));
    EXPECT_EQ(Updateable::Head()->GetName(), std::string("input"));
}

TEST_F(RegistriesTest, TheEarlyPassTakesOnlyFlaggedObjectsAndDisabledOnesNeverRun) {
    Recorder wrapper(0, 0, "wrapper"), plain(0, 0, "plain"), off(0, 0, "off");
    // A flagged object runs in the early pass and again in the normal one, so it is updated twice
    // when both are made.
    wrapper.earlyPass = 1;
    off.Updateable::SetEnabled(0);
    EXPECT_EQ(Updated(0), (std::vector<std::string>{"wrapper"}));
    EXPECT_EQ(CurrentUpdatePass, 0);
    EXPECT_EQ(Updated(1), (std::vector<std::string>{"wrapper", "plain"}));
    EXPECT_EQ(CurrentUpdatePass, 1);
}

TEST_F(RegistriesTest, RenderPassesSplitAtPriorityZeroAndDrawOnlyEnabledOnes) {
    // -1 and 0 sit on either side of the split. Within a pass the lower priority draws first, so
    // "after" comes ahead of "stack" although it was built later.
    Recorder sky(1, -1000, "sky"), stack(0, 10000, "stack"), marker(0, -1, "marker"), after(0, 0, "after");
    Recorder off(0, 5, "off");
    off.Renderable::SetEnabled(2); // only exactly 1 draws
    Renderable::RenderBeforeWorld();
    EXPECT_EQ(calls, (std::vector<std::string>{"sky", "marker"}));
    calls.clear();
    Renderable::RenderAfterWorld();
    EXPECT_EQ(calls, (std::vector<std::string>{"after", "stack"}));
}

TEST_F(RegistriesTest, NamesKeepAtMost29CharactersAndCountsFollowLife) {
    const std::int32_t before = Updateable::LiveCount();
    {
        Recorder named(0, 0, std::string(40, 'n'));
        EXPECT_EQ(std::string(named.Updateable::GetName()), std::string(29, 'n'));
        EXPECT_EQ(Updateable::LiveCount(), before + 1);
    }
    EXPECT_EQ(Updateable::LiveCount(), before);
    // Holds only while no other Updateable is alive in the test program, a static one included.
    EXPECT_EQ(Updateable::Head(), nullptr);
}

TEST_F(RegistriesTest, AWalkSurvivesObjectsThatDestroyThemselvesOrOthersOrJoin) {
    auto first = std::make_unique<Recorder>(1, 1, "first");
    auto second = std::make_unique<Recorder>(2, 2, "second");
    auto third = std::make_unique<Recorder>(3, 3, "third");
    auto fourth = std::make_unique<Recorder>(4, 4, "fourth");
    std::unique_ptr<Recorder> joined;
    // "first" destroys the next one the walk would visit; "third" destroys itself and adds an object behind it.
    first->onCall = [&] { second.reset(); };
    third->onCall = [&] {
        // This destroys the very function being run. The next line still works because Call runs a
        // copy, which keeps the captured references alive.
        third.reset();
        // Priority 5 puts it behind "fourth", which the walk has yet to reach, so it is still
        // visited in the same walk.
        joined = std::make_unique<Recorder>(5, 5, "joined");
    };
    EXPECT_EQ(Updated(), (std::vector<std::string>{"first", "third", "fourth", "joined"}));
    // "first" resets second again here, which does nothing on an empty pointer.
    EXPECT_EQ(Updated(), (std::vector<std::string>{"first", "fourth", "joined"}));

    // The same in a render pass, where an object unlinks another without destroying it.
    fourth->onCall = [&] { joined->Renderable::Unlink(); };
    calls.clear();
    Renderable::RenderAfterWorld();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth"}));
}

} // namespace
} // namespace shell
