/*
 * Serialises the options into an object stream holding a single record. The values are written in
 * the order of the struct's fields, so the chain of calls is itself the file's layout and cannot
 * be reordered freely.
 */
#include "tools/datakit/OptionsFile.h"

#include "tools/datakit/formats/ObjectStreamWriter.h"

namespace datakit {

std::string OptionsFile(const OptionsFields& fields) {
    ObjectStreamWriter writer;
    writer.Header().Record("AIOptionsC", "").Int(fields.version);
    writer.Text(fields.playerName).Text(fields.hostAddress).Float(fields.soldierViewRange);
    // No count is written before the flags, so the array's size is part of the layout. Each byte
    // is passed on as stored, not reduced to 0 or 1.
    for (const std::uint8_t flag : fields.displayFlags) {
        writer.Byte(flag);
    }
    writer.Int(fields.cameraMinHeight).Int(fields.cameraMaxHeight);
    writer.Byte(fields.ordersWhilePaused).Byte(fields.autoPause);
    writer.Int(fields.autoPauseInterval).Int(fields.accuracyLevel).Int(fields.gameSpeed);
    writer.Byte(fields.musicOn).Byte(fields.vehicleSounds).Int(fields.ambience);
    writer.Byte(fields.germanVoicesNative).Byte(fields.frenchVoicesNative);
    writer.Int(fields.localSide).Int(fields.scoreHandicap[0]).Int(fields.scoreHandicap[1]).Int(fields.timeLimitChoice);
    for (const std::uint8_t flag : fields.ruleFlags) {
        writer.Byte(flag);
    }
    for (const std::uint32_t delay : fields.delays) {
        writer.UInt(delay);
    }
    return writer.Bytes();
}

} // namespace datakit
