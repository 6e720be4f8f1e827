/*
 * Feeds raw bytes as model and animation files to the effect pools, by writing them under each
 * file name a pool looks up. The pools then run with the target folder as the current one, since
 * they find their files by relative name. The flags also need a current campaign, which the first
 * flag run loads and later runs share.
 */
#include "tests/world/fuzz/EffectFilesFuzz.h"

#include "gamedata/Campaign.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"
#include "tests/gamedata/support/FuzzDataSet.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/ScenarioFiles.h"
#include "world/effects/DebrisPool.h"
#include "world/effects/VictoryFlagPool.h"

#include <cstdlib>
#include <filesystem>

namespace worldtest {
namespace {

constexpr float kStep = 0.035f;

// Aborts on failure, so that a broken set-up stops the fuzzer and is not taken for an input the
// pools refused.
void WriteFile(const std::string& folder, const std::string& name, std::string_view bytes) {
    if (!datakit::DataSetWriter(folder).WriteFile(name, bytes)) {
        std::abort();
    }
}

// Runs `body` with `folder` as the current folder, as the game runs in its own; the fuzzer's folder comes back.
template <typename Body>
void InFolder(const std::string& folder, Body body) {
    const std::string previous = std::filesystem::current_path().string();
    if (!platform::fs::SetCurrentFolder(folder)) {
        return;
    }
    // The files were written under the folder's full path; the game looks them up from the current one.
    platform::fs::ForgetAllFolders();
    body();
    platform::fs::SetCurrentFolder(previous);
}

// A battle whose victory locations ask for both model sets, the current campaign from then on.
void LoadFlagBattle(const std::string& folder) {
    InFolder(folder, [&] {
        gamedatatest::WriteFuzzDataSet({});
        datakit::BattleSample battle = datakit::SampleBattle("Flags", 1);
        battle.victoryLocations = {{{12, 30}, 2, 0}, {{0, 0}, 2, 3}};
        WriteFile(folder, "game/battles/flags.btl", datakit::BattleFile(battle));
        // The battle was written after InFolder's own reset, so what has been looked up since then
        // may lack it.
        platform::fs::ForgetAllFolders();
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignByGameType(0, false, "Flags");
    });
    // Also catches a folder that could not be entered, for which InFolder skips the body silently.
    if (!RV_GameSystem::CurrentCampaign) {
        std::abort();
    }
}

} // namespace

void FuzzDebrisFiles(const std::string& folder, std::string_view model, std::string_view animation) {
    for (int n = 1; n <= DebrisPool::kFiles; ++n) {
        const std::string stem = "models/vflags/exp_debree_0" + std::to_string(n);
        WriteFile(folder, stem + ".dff", model);
        WriteFile(folder, stem + ".anm", animation);
    }
    InFolder(folder, [] {
        DebrisPool debris;
        for (std::int32_t kind = 0; kind < DebrisPool::kFiles; ++kind) {
            debris.Spawn({1.0f, 2.0f, 3.0f}, 8.0f, kind, kind);
        }
        // The <= adds a step, so that the time passed exceeds the lifetime: a lifetime of 2 would
        // take five steps, 2.5 in all.
        for (float time = 0.0f; time <= DebrisPool::kLifetime; time += 0.5f) {
            debris.Update(0.5f);
        }
    });
}

void FuzzFlagFiles(const std::string& folder, std::string_view model, std::string_view animation) {
    // The static's initialiser loads the battle once per process, in the first call's folder; the
    // comma gives it a value to hold.
    static const bool loaded = (LoadFlagBattle(folder), true);
    (void)loaded;
    for (const char* owner : {"0", "1", "2"}) {
        for (const char* set : {"0", "1"}) {
            const std::string stem = std::string("models/vflags/vflag_") + owner + set;
            WriteFile(folder, stem + ".dff", model);
            WriteFile(folder, stem + ".anm", animation);
        }
    }
    InFolder(folder, [] {
        VictoryFlagPool flags;
        flags.LoadLocations();
        flags.MarkOnGrid();
        for (int step = 0; step < 3; ++step) {
            flags.Update(kStep);
        }
    });
}

} // namespace worldtest
