#pragma once

#include "shell/base/Updateable.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QN_Net {
class Event;
class Frame;
class NetManager;
} // namespace QN_Net

namespace screens {
struct TaskForces;
}

// The recording of the battle that the scripted run plays (TAVO_TEST_RECORD, whose value names the order file to
// write), so that the headless runner can play it again: the task-force purchase builds the battle from the seed
// TAVO_TEST_SEED (1) rather than the one it kept, as the runner builds from the seed it is given, and plays it at the
// runner's turn length with the time limit TAVO_TEST_TIME_LIMIT (game milliseconds; none when 0, as by default), as the
// runner's --time-limit plays it; the forces the people bought become the file's force lines. From the battle
// screen's first turn on, the steps are counted as the runner counts them from its battle's set-up, the digest is
// logged every TAVO_TEST_EVERY steps (10) in the runner's words, and the orders, start, pauses and ends of pauses of
// each frame become lines of the order file at the step that posts them into the same frame of the runner's battle.
// The frame that holds a surrender ends the recording: the step before it is the run's last, its digest is logged
// ("BattleRecord: <steps> steps"), and the file is written. A battle that ends otherwise ends it as the debriefing
// opens.
class BattleRecording : public shell::Updateable {
public:
    // Null, with the reason logged, when TAVO_TEST_RECORD is not set or a number is bad.
    static std::unique_ptr<BattleRecording> FromEnvironment();

    BattleRecording(std::string path, std::uint32_t seed, std::int32_t every, std::int32_t timeLimit);
    ~BattleRecording() override;
    BattleRecording(const BattleRecording&) = delete;
    BattleRecording& operator=(const BattleRecording&) = delete;

    // First in the step's full pass, after the battle's own passes: what they posted is the battle's own.
    void Update(float stepSeconds) override;
    // An event the run posts as a person's control would.
    void Given(QN_Net::Event& event);

private:
    // Last in the step's full pass: what the screens posted since the first is the person's.
    class ScreensPosted : public shell::Updateable {
    public:
        explicit ScreensPosted(BattleRecording& recording);
        void Update(float stepSeconds) override;

    private:
        BattleRecording& recording_;
    };

    // A force line for each person's slot, as the runner is to field it.
    void RecordForces(const screens::TaskForces& forces);
    // Every event waiting in the manager's queues.
    std::set<const QN_Net::Event*> Waiting() const;
    void OnStep();
    // The frame the manager executes in its next update, read before it runs.
    void Record(const QN_Net::Frame& frame);
    // The step at which the runner posts the event so that it joins the same frame with the same stamp.
    std::int32_t PostingStep(const QN_Net::Event& event) const;
    void LogDigest();
    void Finish();
    void Unhook();

    std::string path_;
    std::uint32_t seed_;
    std::int32_t every_;
    std::int32_t timeLimit_;
    bool seeded_ = false;
    bool finished_ = false;
    QN_Net::NetManager* manager_ = nullptr;
    std::int32_t step_ = 0;
    std::int32_t logged_ = 0;
    std::vector<std::string> lines_;
    // What waited in the queues when the screens' turn came, and the events a person gave, held so that their
    // addresses stay theirs.
    std::set<const QN_Net::Event*> beforeScreens_;
    std::vector<QN_Util::RefPtr<QN_Net::Event>> given_;
    ScreensPosted screensPosted_{*this};
};
