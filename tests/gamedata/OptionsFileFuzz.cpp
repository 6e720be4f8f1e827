// Reads arbitrary bytes as "options.sav". Whatever the file holds, the record keeps every value in its range, and
// what it saves again loads back into the same bytes.
#include "gamedata/AIOptionsC.h"
#include "util/FileBytes.h"

#include "tests/gamedata/support/FuzzFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// True when every checked setting lies within its limits, both ends included. The camera's lowest
// height ends at 25 and its greatest starts at 60, so the two cannot cross.
bool InRange(const QN_AI::AIOptionsC& options) {
    return !std::isnan(options.soldierViewRange) && options.soldierViewRange >= 0 && options.soldierViewRange <= 300 &&
           options.cameraMinHeight >= 2 && options.cameraMinHeight <= 25 && options.cameraMaxHeight >= 60 &&
           options.cameraMaxHeight <= 100 && options.autoPauseInterval >= 10 && options.autoPauseInterval <= 120 &&
           options.accuracyLevel >= 0 && options.accuracyLevel <= 9 && options.gameSpeed >= 0 &&
           options.gameSpeed <= 2 && options.ambience >= -1 && options.ambience <= 1 &&
           (options.localSide == 0 || options.localSide == 1) && options.scoreHandicap[0] >= 0 &&
           options.scoreHandicap[0] <= 2 && options.scoreHandicap[1] >= 0 && options.scoreHandicap[1] <= 2 &&
           options.timeLimitChoice >= 0 && options.timeLimitChoice <= 3 && options.lineStrikeDelay >= 1000 &&
           options.smokeDelay <= 999000 && options.playerName.Length() <= QN_AI::AIOptionsC::kMaxNameLength;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    return 0;
}

// Aborting is how a broken rule is reported to the fuzzer; returning 0 means the input passed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A failed write has to stop the run, since the load below would otherwise not be reading this
    // input.
    if (!QN_Util::ReplaceFileBytes(QN_AI::OptionsFileName, {data, size})) {
        std::abort();
    }
    const QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC);
    options->Load();
    if (!InRange(*options) || !options->Save()) {
        std::abort();
    }
    const auto saved = QN_Util::ReadFileBytes(QN_AI::OptionsFileName);
    // A second, new record is used so that nothing the first one holds in memory can hide a value
    // lost in the file.
    const QN_Util::RefPtr<QN_AI::AIOptionsC> again(new QN_AI::AIOptionsC);
    again->Load();
    // The order of the conditions matters: the second save replaces the file before it is read
    // again, and the result is compared with the first save, not with the fuzzer's input.
    if (!saved || !again->Save() || QN_Util::ReadFileBytes(QN_AI::OptionsFileName) != saved) {
        std::abort();
    }
    return 0;
}
