// Reads bytes as an order file of the battle runner; every order of a file that reads must be within the bounds the
// reader promises, and each of the five orders must make its event (the start, a pause and its end the scripted
// battle posts itself).

#include "tools/battlerun/OrderScript.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    battlerun::OrderScript script;
    std::string error;
    if (!battlerun::ParseOrderScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error)) {
        if (error.rfind("line ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    std::int32_t step = 0;
    for (const battlerun::ScriptedOrder& order : script.orders) {
        if (order.step < step || !std::isfinite(order.x) || !std::isfinite(order.z) || order.player < 0 ||
            order.player > 1) {
            std::abort();
        }
        step = order.step;
        using battlerun::OrderVerb;
        const bool posted =
            order.verb == OrderVerb::Start || order.verb == OrderVerb::Pause || order.verb == OrderVerb::Unpause;
        if (!posted && !battlerun::MakeOrder(order)) {
            std::abort();
        }
    }
    return 0;
}
