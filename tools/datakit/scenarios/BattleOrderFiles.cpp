#include "tools/datakit/scenarios/BattleOrderFiles.h"

namespace datakit {
namespace {

// Two groups a side: the first player's face north from the south edge, the second's come down to the hill from
// the north, across the stream by the pond; the first player's group 1 goes into the house east of the road.
constexpr const char* kSmall = R"(# Hill 108 Small: groups 0-1 are player 0's, 2-3 player 1's.
# step player order mode groups target [append]
0 0 move deploy 0 150 40
0 1 move deploy 2,3 90 330
5 start
15 0 move march 0 150 120
15 0 move caution 1 245 75
30 0 move march 0 170 160 append
30 1 defend ambush 2 180 200
45 1 defend hide 3 100 240
60 0 attack fire 1 group 2
75 0 attack fire 0 200 260
90 1 move assault 3 180 160
105 1 defend defend 2 170 150 append
120 0 support barrage - 190 300
)";

// Six groups a side.
constexpr const char* kMedium = R"(# Hill 108 Medium: groups 0-5 are player 0's, 6-11 player 1's.
0 0 move deploy 0,1,2 120 40
0 1 move deploy 6,7 200 320
10 start
20 0 move march 0,1 140 120
20 0 move march 2 200 100
20 0 move caution 3,4,5 240 90
40 0 move march 0,1 160 170 append
40 1 defend ambush 6,7 170 220
40 1 defend hide 8 230 250
40 1 defend defend 9,10,11 190 300
70 0 attack fire 2 group 6
70 0 attack smoke 3 180 230
100 1 move assault 8 200 160
100 1 move caution 9 180 200 append
130 0 defend defend 0,1 170 150
160 1 support strike - 150 120
)";

// Twelve groups a side.
constexpr const char* kLarge = R"(# Hill 108 Large: groups 0-11 are player 0's, 12-23 player 1's.
0 0 move deploy 0,1,2,3 100 40
0 0 move deploy 4,5,6,7 160 40
0 1 move deploy 12,13,14,15 200 320
15 start
20 0 move march 0,1,2,3 120 120
20 0 move march 4,5,6,7 220 120
20 0 move caution 8,9,10,11 300 80
40 0 move assault 0,1 150 180 append
40 0 move assault 4,5 210 180 append
40 1 defend ambush 12,13 160 220
40 1 defend hide 14,15 220 230
40 1 defend defend 16,17,18,19 190 280
40 1 move march 20,21,22,23 300 300
80 0 attack fire 2,3 group 12
80 0 attack fire 6,7 200 240
80 1 attack fire 16 group 0
120 1 move assault 20,21 260 200
120 1 move assault 22,23 240 180 append
160 0 defend defend 8,9,10,11 280 140
200 0 support smoke - 180 220
)";

} // namespace

std::vector<ScenarioFileSample> SampleOrderFiles() {
    return {
        {"orders/hill 108 small.txt", kSmall},
        {"orders/hill 108 medium.txt", kMedium},
        {"orders/hill 108 large.txt", kLarge},
    };
}

} // namespace datakit
