#include "shell/EnginePlugins.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace shell {
namespace {

std::vector<std::string> attached;

bool Random() {
    attached.push_back("random");
    return true;
}
bool WorldFails() {
    attached.push_back("world");
    return false;
}
bool Splines() {
    attached.push_back("splines");
    return true;
}
bool NameFails() {
    attached.push_back("name");
    return false;
}

TEST(EnginePluginsTest, ARequiredFailureStopsAtOnceAndTheNamePluginsDoesNot) {
    attached.clear();
    const std::array stopped = {EnginePlugin{"random", Random, true}, EnginePlugin{"world", WorldFails, true},
                                EnginePlugin{"splines", Splines, true}};
    EXPECT_EQ(AttachEnginePlugins(stopped), 0);
    EXPECT_EQ(attached, (std::vector<std::string>{"random", "world"}));

    attached.clear();
    const std::array ignored = {EnginePlugin{"random", Random, true}, EnginePlugin{"name", NameFails, false}};
    EXPECT_EQ(AttachEnginePlugins(ignored), 1);
    EXPECT_EQ(attached, (std::vector<std::string>{"random", "name"}));
}

TEST(EnginePluginsTest, TheEnginesPluginsAttachInTheirFixedOrder) {
    std::vector<std::string> names;
    for (const EnginePlugin& plugin : EnginePlugins()) {
        names.push_back(plugin.name);
        EXPECT_EQ(plugin.required, names.back() != "atomic names") << plugin.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"random numbers", "world", "splines", "collision", "keyframe animation",
                                               "hierarchical animation", "skinning", "level of detail", "user data",
                                               "atomic names"}));
}

} // namespace
} // namespace shell
