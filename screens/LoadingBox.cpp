/*
 * Shows the loading text in the shared message box, recognises it again by that text when closing,
 * and times the showing.
 */
#include "screens/LoadingBox.h"

#include "screens/StaticScreens.h"
#include "util/LoadPhaseLog.h"

#include <optional>

namespace screens {
namespace {

constexpr int kLoadingText = 58;

// From the box's first showing to its close.
std::optional<QN_Util::LoadPhaseLog> shownFor;

QN_Util::String LoadingText() {
    return QN_Util::String::FromResource(kLoadingText);
}

} // namespace

void ShowLoadingBox() {
    // Repeated calls keep the first start time; a fresh emplace would restart the measurement.
    if (!shownFor) {
        shownFor.emplace("loading box shown");
    }
    messageBoxScreen.ShowOnTop(LoadingText());
}

void CloseLoadingBox() {
    if (messageBoxScreen.IsShown() && messageBoxScreen.text == LoadingText()) {
        messageBoxScreen.Close();
    }
    shownFor.reset();
}

} // namespace screens
