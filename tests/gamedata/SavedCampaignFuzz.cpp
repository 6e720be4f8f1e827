// Reads arbitrary bytes as the objects of a saved game or a network message and plays the campaign among them,
// if any, to its end.
#include "gamedata/Campaign.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/FuzzFolder.h"
#include "tests/gamedata/support/ScenarioChecks.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QN_Util::ObjectStream stream;
    stream.Parse(std::span(data, size));
    if (RV_GameSystem::Campaign* campaign = RV_GameSystem::FindCampaignInStream(stream)) {
        const QN_Util::RefPtr<RV_GameSystem::Campaign> held(campaign);
        gamedatatest::ExerciseCampaign(*campaign);
    }
    return 0;
}
