#include "program/testmodes/BattleRecording.h"

#include "ai/PlayerManager.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/BattleRoad.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

namespace {

// The runner's first frame takes what its set-up posted; every later frame what was posted from nineteen to nine
// steps before it executes.
constexpr std::int32_t kFirstFrameStep = 10;
constexpr std::int32_t kPostedBefore = 9;
// The manager's time limit before any mission sets one.
constexpr std::int32_t kNoTimeLimit = 0;

// The variable's whole number, or the fallback when it is not set; false when it is set to anything else.
bool Number(const char* variable, std::int64_t fallback, std::int64_t least, std::int64_t most, std::int64_t& value) {
    const char* text = std::getenv(variable);
    value = fallback;
    if (text == nullptr || battlerun::ReadRunNumber(text, least, most, value)) {
        return true;
    }
    std::fprintf(stderr, "BattleRecord: %s is no number from %lld to %lld\n", variable, static_cast<long long>(least),
                 static_cast<long long>(most));
    return false;
}

} // namespace

std::unique_ptr<BattleRecording> BattleRecording::FromEnvironment() {
    const char* path = std::getenv("TAVO_TEST_RECORD");
    std::int64_t seed = 0;
    std::int64_t every = 0;
    std::int64_t timeLimit = 0;
    if (path == nullptr || path[0] == '\0' || !Number("TAVO_TEST_SEED", 1, 0, 0xFFFFFFFF, seed) ||
        !Number("TAVO_TEST_EVERY", 10, 1, 10'000'000, every) ||
        !Number("TAVO_TEST_TIME_LIMIT", kNoTimeLimit, 0, std::numeric_limits<std::int32_t>::max(), timeLimit)) {
        return nullptr;
    }
    return std::make_unique<BattleRecording>(path, static_cast<std::uint32_t>(seed), static_cast<std::int32_t>(every),
                                             static_cast<std::int32_t>(timeLimit));
}

BattleRecording::BattleRecording(std::string path, std::uint32_t seed, std::int32_t every, std::int32_t timeLimit)
    : Updateable(std::numeric_limits<std::int32_t>::min() + 1, "Battle recording"), path_(std::move(path)), seed_(seed),
      every_(every), timeLimit_(timeLimit) {}

BattleRecording::~BattleRecording() {
    Unhook();
}

void BattleRecording::Update(float /*stepSeconds*/) {
    // The purchase builds its battle in the screens' update of the step after it showed the loading box, from the seed
    // it kept when the forces were settled: the run's seed takes its place, and the battle is played at the runner's
    // turn length with the run's time limit, whatever mission selection chose, as the runner plays it.
    if (!seeded_ && screens::taskForceScreen.buildPending) {
        seeded_ = true;
        screens::taskForceScreen.buildSeed = seed_;
        if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
            manager->SetTurnLength(QN_Net::NetManager::kDefaultTurnLength);
            manager->SetTimeLimit(timeLimit_);
        }
        std::fprintf(stderr, "BattleRecord: seeded %u\n", seed_);
        RecordForces(screens::taskForceScreen.forces);
    }
    if (seeded_ && manager_ == nullptr && shell::BattleCreated && QN_Net::TheNetManager != nullptr && !finished_) {
        manager_ = QN_Net::TheNetManager;
        manager_->onStep = [this](std::int64_t) { OnStep(); };
    }
    // A battle ended by its time limit or a broken side ends the recording when the debriefing takes over.
    if (manager_ != nullptr && manager_->phase == QN_Net::Event::kDebriefingPhase) {
        Finish();
    }
    if (manager_ != nullptr) {
        beforeScreens_ = Waiting();
    }
}

BattleRecording::ScreensPosted::ScreensPosted(BattleRecording& recording)
    : Updateable(std::numeric_limits<std::int32_t>::max(), "Battle recording's screen events"), recording_(recording) {}

void BattleRecording::ScreensPosted::Update(float /*stepSeconds*/) {
    if (recording_.manager_ == nullptr) {
        return;
    }
    for (const QN_Net::Event* event : recording_.Waiting()) {
        if (!recording_.beforeScreens_.contains(event)) {
            recording_.Given(const_cast<QN_Net::Event&>(*event));
        }
    }
}

std::set<const QN_Net::Event*> BattleRecording::Waiting() const {
    std::set<const QN_Net::Event*> waiting;
    for (const QN_Net::EventQueue& queue : manager_->queues) {
        for (const QN_Util::RefPtr<QN_Net::Event>& event : queue.Events()) {
            waiting.insert(event.Get());
        }
    }
    return waiting;
}

void BattleRecording::RecordForces(const screens::TaskForces& forces) {
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    for (std::int32_t slot = 0; static_cast<std::size_t>(slot) < forces.chosen.size(); ++slot) {
        // The computer buys its force in the build, alike on every run.
        if (players == nullptr || players->IsComputerSlot(slot)) {
            continue;
        }
        battlerun::ScriptedForce force{slot, {}};
        const RVI::GroupList& chosen = forces.chosen[static_cast<std::size_t>(slot)];
        for (int k = 0; k < chosen.GetCount(); ++k) {
            force.groups.push_back({chosen.GetEntry(k).groupType, chosen.GetEntry(k).count});
        }
        lines_.push_back(battlerun::FormatForceLine(force));
        std::fprintf(stderr, "BattleRecord: bought \"%s\"\n", lines_.back().c_str());
    }
}

void BattleRecording::Given(QN_Net::Event& event) {
    given_.emplace_back(&event);
}

void BattleRecording::OnStep() {
    ++step_;
    if (step_ % every_ == 0) {
        LogDigest();
    }
    if (manager_->frameReady && manager_->hostFrame && manager_->turn == manager_->nextFrameTurn) {
        Record(*manager_->hostFrame);
    }
}

void BattleRecording::Record(const QN_Net::Frame& frame) {
    for (const QN_Util::RefPtr<QN_Net::Event>& event : frame.events) {
        if (event->GetClassInfo() == &QN_Net::EventSurrender::classInfo) {
            Finish();
            return;
        }
    }
    for (const QN_Util::RefPtr<QN_Net::Event>& event : frame.events) {
        const bool fromPerson =
            std::any_of(given_.begin(), given_.end(),
                        [&](const QN_Util::RefPtr<QN_Net::Event>& given) { return given.Get() == event.Get(); });
        std::optional<battlerun::ScriptedOrder> order =
            fromPerson ? battlerun::OrderOfEvent(*event) : std::optional<battlerun::ScriptedOrder>();
        if (!order) {
            std::fprintf(stderr, "BattleRecord: step %d runs %s\n", step_, event->GetClassInfo()->name);
            continue;
        }
        order->step = PostingStep(*event);
        lines_.push_back(battlerun::FormatOrderLine(*order));
        std::fprintf(stderr, "BattleRecord: step %d runs \"%s\"\n", step_, lines_.back().c_str());
    }
}

std::int32_t BattleRecording::PostingStep(const QN_Net::Event& event) const {
    if (step_ <= kFirstFrameStep) {
        return 0;
    }
    // Events carry the frame turn they were posted for: the one before this frame's when they were posted before it
    // executed, a step earlier than the last one this frame takes.
    const bool beforeLastFrame = event.turn < manager_->nextFrameTurn;
    return step_ - kPostedBefore - (beforeLastFrame ? 1 : 0);
}

void BattleRecording::LogDigest() {
    std::fprintf(stderr, "BattleRun: step %d hash %016" PRIx64 "\n%s\n", step_, manager_->ComputeStateHash(),
                 battlerun::SharesLine(step_, *manager_).c_str());
    logged_ = step_;
}

void BattleRecording::Finish() {
    if (logged_ != step_) {
        LogDigest();
    }
    std::ofstream file(path_);
    file << "# The battle the scripted run played, " << step_ << " steps from seed " << seed_ << "\n";
    for (const std::string& line : lines_) {
        file << line << "\n";
    }
    file.close();
    std::fprintf(stderr, "BattleRecord: %d steps, %s\n", step_, file ? "written" : "not written");
    finished_ = true;
    Unhook();
}

void BattleRecording::Unhook() {
    if (manager_ != nullptr && manager_ == QN_Net::TheNetManager) {
        manager_->onStep = nullptr;
    }
    manager_ = nullptr;
}
