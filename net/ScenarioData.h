#pragma once

#include "net/PeerMessage.h"
#include "net/ScenarioSettings.h"
#include "util/String.h"

#include <cstdint>

namespace QN_Net {

// The host's mission choice: its settings, the mission file's name and that file's checksum byte. Every machine
// takes the settings; one whose copy of the file is missing or differs asks the host for it.
class ScenarioData : public PeerMessage<ScenarioData> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "ScenarioData"};
    static constexpr int kMaxNameBytes = 255;
    // After this many requests for one mission a client gives up with the mismatch notice.
    static constexpr int kMaxFileRequests = 2;

    ScenarioData() = default;
    // The options record's settings and the current campaign's file name and checksum; lobby phase, unscheduled.
    explicit ScenarioData(const QN_AI::AIOptionsC& options);

    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Block(self.settings);
        f.Text(self.file_name, kMaxNameBytes);
        f.Byte(self.checksum);
    }
    // The host plays side 0 or 1; any other value could only index past the per-side tables.
    bool Accepts() const { return SentSide(settings) == 0 || SentSide(settings) == 1; }
    int GetMemorySize() const override;
    void Execute() override;

    ScenarioSettings settings{};
    QN_Util::String file_name;
    std::uint8_t checksum = 0;
};

// The host's announcement of the current campaign. A campaign whose checksum is 0 (its file missing or unreadable
// here) is never announced: the client could only ask for it for ever. False then, and when nothing was posted.
bool PostScenarioData();

int RegisterClass_ScenarioData();

} // namespace QN_Net
