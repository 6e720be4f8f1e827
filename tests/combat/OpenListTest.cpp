#include "combat/OpenList.h"
#include "combat/PathSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>

namespace combat {
namespace {

// The order the search relies on, as a plain walk from the front: in before the first node whose f is at least
// its own. Lowered nodes stay where they stand, so long runs of inserts, lowerings and pops must match it exactly.
TEST(OpenList, KeepsTheOrderOfAWalkFromTheFront) {
    std::mt19937 generator(35);
    for (const std::int32_t spread : {4, 50, 5000}) {
        std::vector<PathNode> nodes;
        std::list<std::int32_t> walk;
        OpenList open;
        std::uniform_int_distribution<std::int32_t> fs(0, spread);
        for (int step = 0; step < 6000; ++step) {
            const int action = static_cast<int>(generator() % 10);
            if (action < 5 || walk.empty()) {
                PathNode node;
                node.f = fs(generator);
                nodes.push_back(node);
                const auto index = static_cast<std::int32_t>(nodes.size() - 1);
                walk.insert(
                    std::ranges::find_if(
                        walk, [&](std::int32_t other) { return nodes[static_cast<std::size_t>(other)].f >= node.f; }),
                    index);
                open.Insert(index, nodes);
            } else if (action < 7) {
                auto it = walk.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(generator() % walk.size()));
                nodes[static_cast<std::size_t>(*it)].f -= fs(generator) / 2;
            } else {
                ASSERT_EQ(open.PopFront(), walk.front()) << "spread " << spread << " step " << step;
                walk.pop_front();
            }
        }
        while (!walk.empty()) {
            ASSERT_EQ(open.PopFront(), walk.front());
            walk.pop_front();
        }
        EXPECT_TRUE(open.Empty());
        EXPECT_EQ(open.PopFront(), PathNode::kNone);
    }
}

} // namespace
} // namespace combat
