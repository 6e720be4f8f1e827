#pragma once

#include "gamedata/Campaign.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace gamedatatest {

// What every campaign the fuzz targets reach must do: answer its queries, stream exactly its announced size and
// read back as the same bytes, and advance by any level, however its links run, without leaving its lists.
inline void ExerciseCampaign(RV_GameSystem::Campaign& campaign) {
    QN_Util::ObjectStream written;
    written.AddObject(&campaign);
    std::vector<std::uint8_t> bytes;
    written.Serialize(bytes);
    if (bytes.size() != static_cast<std::size_t>(campaign.GetSerializedSize())) {
        std::abort();
    }
    QN_Util::ObjectStream read;
    std::vector<std::uint8_t> again;
    if (!read.Parse(bytes) || RV_GameSystem::FindCampaignInStream(read) == nullptr || !read.Serialize(again) ||
        again != bytes) {
        std::abort();
    }
    constexpr int kSteps = 64;
    for (int step = 0; step < kSteps && !campaign.IsFinished(); ++step) {
        // Asked for what ASan and UBSan watch while they answer, not for the answers.
        [[maybe_unused]] const std::int64_t answers =
            std::int64_t{campaign.GetWorldFilePath().Length()} + campaign.GetGroupList(step % 3).GetTotal() +
            campaign.GetControlPoint(step).side + campaign.GetVictoryText(step % 3, step % 6).Length();
        campaign.Advance(step % 6);
        if (campaign.GetCurrentOperationIndex() >= campaign.GetOperationCount()) {
            std::abort();
        }
    }
    campaign.GetChecksum();
}

} // namespace gamedatatest
